# What the packages say of the game's releases and licence, made from NEWS.md
# and LICENSE: the metainfo's releases, the Debian changelog and the Debian
# copyright file. packaging.cmake includes this; the metainfo test runs it
# as a script to make the metainfo as a build with published docs/ would:
#   cmake -DZUMORA_SOURCE_DIR=<source> -DZUMORA_VERSION=<version>
#         -DZUMORA_DOCS_URL=<address> -DOUTPUT=<file> -P release-files.cmake

# NEWS.md's entries, newest first: zumora_news_versions lists the versions,
# and for each version V, zumora_news_date_V is its date (YYYY-MM-DD) and
# zumora_news_lines_V its lines. The newest must be `version`: the version
# is written once, in CMakeLists.txt, and its release needs notes.
function(zumora_read_news version)
    file(READ ${ZUMORA_SOURCE_DIR}/NEWS.md news)
    # The lines become a CMake list, so semicolons in the text are kept aside.
    string(REPLACE ";" "<semicolon>" news "${news}")
    string(REPLACE "\n" ";" lines "${news}")
    set(versions "")
    set(current "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            set(current ${CMAKE_MATCH_1})
            list(APPEND versions ${current})
            set(zumora_news_date_${current} ${CMAKE_MATCH_2} PARENT_SCOPE)
            set(entry_${current} "")
        elseif(line MATCHES "^## ")
            message(FATAL_ERROR "NEWS.md: a heading not of the form \"## VERSION (YYYY-MM-DD)\": ${line}")
        elseif(NOT current STREQUAL "")
            list(APPEND entry_${current} "${line}")
        endif()
    endforeach()
    list(GET versions 0 newest)
    if(NOT newest STREQUAL version)
        message(FATAL_ERROR "NEWS.md: the newest entry is for ${newest}; the game is ${version}, which needs its release notes")
    endif()
    foreach(v IN LISTS versions)
        set(zumora_news_lines_${v} "${entry_${v}}" PARENT_SCOPE)
    endforeach()
    set(zumora_news_versions "${versions}" PARENT_SCOPE)
endfunction()

# An entry's lines as blocks: paragraphs, and the items of lists ("- " and
# lines indented under it). Sets <prefix>_kinds (p or li per block) and
# <prefix>_N (the block's lines, joined by newlines, without the markup).
function(zumora_news_blocks entry_lines prefix)
    set(kinds "")
    set(n -1)
    set(kind "")
    foreach(line IN LISTS entry_lines)
        string(REPLACE "`" "" line "${line}")
        if(line MATCHES "^[ ]*$")
            set(kind "")
        elseif(line MATCHES "^- (.*)$")
            math(EXPR n "${n} + 1")
            set(kind li)
            list(APPEND kinds li)
            set(block_${n} "${CMAKE_MATCH_1}")
        elseif(kind STREQUAL "")
            math(EXPR n "${n} + 1")
            set(kind p)
            list(APPEND kinds p)
            string(STRIP "${line}" block_${n})
        else()
            string(STRIP "${line}" line)
            string(APPEND block_${n} "\n${line}")
        endif()
    endforeach()
    set(${prefix}_kinds "${kinds}" PARENT_SCOPE)
    if(n GREATER_EQUAL 0)
        foreach(i RANGE ${n})
            set(${prefix}_${i} "${block_${i}}" PARENT_SCOPE)
        endforeach()
    endif()
endfunction()

function(zumora_xml_text text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<semicolon>" ";" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\n" " " text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The metainfo's <releases> element, every release with its description.
function(zumora_metainfo_releases version out)
    zumora_read_news(${version})
    set(xml "  <releases>\n")
    foreach(v IN LISTS zumora_news_versions)
        zumora_news_blocks("${zumora_news_lines_${v}}" block)
        string(APPEND xml "    <release version=\"${v}\" date=\"${zumora_news_date_${v}}\">\n")
        string(APPEND xml "      <description>\n")
        set(i 0)
        set(in_list FALSE)
        foreach(kind IN LISTS block_kinds)
            zumora_xml_text("${block_${i}}" text)
            if(kind STREQUAL li AND NOT in_list)
                string(APPEND xml "        <ul>\n")
                set(in_list TRUE)
            elseif(kind STREQUAL p AND in_list)
                string(APPEND xml "        </ul>\n")
                set(in_list FALSE)
            endif()
            if(kind STREQUAL li)
                string(APPEND xml "          <li>${text}</li>\n")
            else()
                string(APPEND xml "        <p>${text}</p>\n")
            endif()
            math(EXPR i "${i} + 1")
        endforeach()
        if(in_list)
            string(APPEND xml "        </ul>\n")
        endif()
        string(APPEND xml "      </description>\n    </release>\n")
    endforeach()
    string(APPEND xml "  </releases>\n")
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()

# The metainfo from its template: the releases from NEWS.md, and the
# screenshots only where docs/ has a web address (a file path would not
# validate).
function(zumora_make_metainfo template output version docs_url)
    file(READ ${template} text)
    if(docs_url STREQUAL "")
        string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" text "${text}")
    endif()
    zumora_metainfo_releases(${version} releases)
    string(REPLACE "  <releases/>\n" "${releases}" text "${text}")
    set(ZUMORA_DOCS_URL "${docs_url}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
endfunction()

# RFC 5322's date, as Debian's changelog wants it, for noon UTC of YYYY-MM-DD.
function(zumora_changelog_date date out)
    string(REGEX MATCH "^([0-9]+)-0*([0-9]+)-0*([0-9]+)$" _ "${date}")
    set(y ${CMAKE_MATCH_1})
    set(m ${CMAKE_MATCH_2})
    set(d ${CMAKE_MATCH_3})
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR k "${m} - 1")
    list(GET offsets ${k} offset)
    set(yy ${y})
    if(m LESS 3)
        math(EXPR yy "${y} - 1")
    endif()
    math(EXPR weekday "(${yy} + ${yy} / 4 - ${yy} / 100 + ${yy} / 400 + ${offset} + ${d}) % 7")
    set(days Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET days ${weekday} day)
    list(GET months ${k} month)
    if(d LESS 10)
        set(d "0${d}")
    endif()
    set(${out} "${day}, ${d} ${month} ${y} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# The Debian changelog of the native package: one entry per release.
function(zumora_make_debian_changelog output version maintainer)
    zumora_read_news(${version})
    set(changelog "")
    foreach(v IN LISTS zumora_news_versions)
        zumora_news_blocks("${zumora_news_lines_${v}}" block)
        string(APPEND changelog "zumora (${v}) unstable; urgency=medium\n")
        set(i 0)
        set(last "")
        foreach(kind IN LISTS block_kinds)
            string(REPLACE "<semicolon>" ";" text "${block_${i}}")
            if(NOT (kind STREQUAL li AND last STREQUAL li))
                string(APPEND changelog "\n")
            endif()
            if(kind STREQUAL li)
                string(REPLACE "\n" "\n    " text "${text}")
                string(APPEND changelog "  * ${text}\n")
            else()
                string(REPLACE "\n" "\n  " text "${text}")
                string(APPEND changelog "  ${text}\n")
            endif()
            set(last ${kind})
            math(EXPR i "${i} + 1")
        endforeach()
        zumora_changelog_date(${zumora_news_date_${v}} date)
        string(APPEND changelog "\n -- ${maintainer}  ${date}\n\n")
    endforeach()
    string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
    file(WRITE ${output} "${changelog}")
endfunction()

# Debian's machine-readable copyright file, from LICENSE (the MIT licence,
# which Debian calls Expat). The pictures and the icon are the game's own,
# drawn by windows/pictures/draw_pictures.cpp, and fall under it too.
function(zumora_make_debian_copyright output maintainer)
    file(READ ${ZUMORA_SOURCE_DIR}/LICENSE license)
    if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
        message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line before the MIT licence's text")
    endif()
    set(holder "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" terms)
    string(REPLACE "\n\n" "\n.\n" terms "${terms}")
    string(REPLACE "\n" "\n " terms "${terms}")
    file(WRITE ${output}
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: zumora\n"
        "Upstream-Contact: ${maintainer}\n"
        "\n"
        "Files: *\n"
        "Copyright: ${holder}\n"
        "License: Expat\n"
        "Comment: The game's pictures and icon are its own, drawn by its program\n"
        " windows/pictures/draw_pictures.cpp, and under the same licence.\n"
        "\n"
        "License: Expat\n"
        " ${terms}\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    zumora_make_metainfo(${ZUMORA_SOURCE_DIR}/packaging/io.github.zumora.zumora.metainfo.xml.in
        ${OUTPUT} ${ZUMORA_VERSION} "${ZUMORA_DOCS_URL}")
endif()
