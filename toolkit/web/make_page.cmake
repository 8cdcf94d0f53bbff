# Writes the page, its look, its script and its service worker into the
# site. The script has the sizes and SHA-256 sums of the files it loads, by
# which it shows their progress and knows them whole; the worker has those of
# every file it keeps, and the version of them, which changes with any.
# The characters of the font when it is the cut go into the script too,
# which measures texts in it glyph by glyph.
#   cmake -DSITE=... -DPAGE=index.html -DSTYLE=page.css -DLOADER=loader.js -DWORKER=sw.js
#       -DFONT=fonts/... [-DCHARACTERS=fonts/...-characters.txt] -P make_page.cmake
cmake_minimum_required(VERSION 3.20)
set(loaded zumora.js zumora.wasm ${FONT})
set(kept index.html page.css loader.js manifest.webmanifest icon.png icon-192.png icon-512.png ${loaded})

file(COPY_FILE ${PAGE} ${SITE}/index.html ONLY_IF_DIFFERENT)
file(COPY_FILE ${STYLE} ${SITE}/page.css ONLY_IF_DIFFERENT)

# "'name': [size, 'sum']" for each of the files.
function(sizes_and_sums variable)
    set(entries "")
    foreach(name ${ARGN})
        file(SIZE ${SITE}/${name} size)
        file(SHA256 ${SITE}/${name} sum)
        list(APPEND entries "'${name}': [${size}, '${sum}']")
    endforeach()
    list(JOIN entries ", " entries)
    set(${variable} "${entries}" PARENT_SCOPE)
endfunction()

set(sums "")
foreach(source ${LOADER} ${WORKER})
    file(MD5 ${source} sum)
    string(APPEND sums ${sum})
endforeach()
foreach(name ${kept})
    if(NOT name STREQUAL "loader.js")
        file(MD5 ${SITE}/${name} sum)
        string(APPEND sums ${sum})
    endif()
endforeach()
string(MD5 version "${sums}")
string(SUBSTRING ${version} 0 12 version)

set(characters "")
if(CHARACTERS)
    file(READ ${SITE}/${CHARACTERS} characters)
    string(REGEX REPLACE "\n$" "" characters "${characters}")
    string(REPLACE "\\" "\\\\" characters "${characters}")
    string(REPLACE "'" "\\'" characters "${characters}")
endif()

sizes_and_sums(loaded_files ${loaded})
file(READ ${LOADER} loader)
string(REPLACE "@CHARACTERS@" "${characters}" loader "${loader}")
string(REPLACE "@FONT@" "${FONT}" loader "${loader}")
string(REPLACE "@FILES@" "${loaded_files}" loader "${loader}")
file(WRITE ${SITE}/loader.js "${loader}")

sizes_and_sums(kept_files ${kept})
file(READ ${WORKER} worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${kept_files}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
