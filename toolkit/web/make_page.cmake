# Writes the page and its service worker into the site. The page's script
# goes into the page, so that it runs with its first bytes, with the sizes of
# the files it shows the progress of; both name the version of the files
# the worker keeps, which changes with any of them.
# The characters of the font when it is the cut go into the page too, which
# measures texts in it glyph by glyph.
#   cmake -DSITE=... -DPAGE=index.html -DLOADER=loader.js -DWORKER=sw.js -DFONT=fonts/...
#       [-DCHARACTERS=fonts/...-characters.txt] -P make_page.cmake
cmake_minimum_required(VERSION 3.20)
set(loaded zumora.js zumora.wasm ${FONT})
set(kept index.html manifest.webmanifest icon.png icon-192.png icon-512.png ${loaded})
set(sums "")
foreach(source ${PAGE} ${LOADER})
    file(MD5 ${source} sum)
    string(APPEND sums ${sum})
endforeach()
foreach(name ${kept})
    if(NOT name STREQUAL "index.html")
        file(MD5 ${SITE}/${name} sum)
        string(APPEND sums ${sum})
    endif()
endforeach()
string(MD5 version "${sums}")
string(SUBSTRING ${version} 0 12 version)

set(sizes "")
foreach(name ${loaded})
    file(SIZE ${SITE}/${name} size)
    list(APPEND sizes "'${name}': ${size}")
endforeach()
list(JOIN sizes ", " sizes)
list(TRANSFORM kept REPLACE "(.+)" "'\\1'")
list(JOIN kept ", " files)

set(characters "")
if(CHARACTERS)
    file(READ ${SITE}/${CHARACTERS} characters)
    string(REGEX REPLACE "\n$" "" characters "${characters}")
    string(REPLACE "\\" "\\\\" characters "${characters}")
    string(REPLACE "'" "\\'" characters "${characters}")
endif()

file(READ ${PAGE} page)
file(READ ${LOADER} loader)
string(REPLACE "@CHARACTERS@" "${characters}" loader "${loader}")
string(REPLACE "@LOADER@" "${loader}" page "${page}")
string(REPLACE "@FONT@" "${FONT}" page "${page}")
string(REPLACE "@VERSION@" "${version}" page "${page}")
string(REPLACE "@SIZES@" "${sizes}" page "${page}")
file(WRITE ${SITE}/index.html "${page}")

file(READ ${WORKER} worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "${files}" worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
