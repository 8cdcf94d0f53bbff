# Installing the game, its menu entry and icons, and the Debian package; on
# Windows, the zip a player unpacks.
include(GNUInstallDirs)

if(EMSCRIPTEN)
    # The folder a static host serves: the page, its look, script, worker and
    # manifest, the icons, the program and the font with its licence, the
    # game's licence and the notices of what the program carries.
    set(site ${PROJECT_BINARY_DIR})
    install(FILES ${site}/index.html ${site}/page.css ${site}/loader.js ${site}/sw.js
        ${site}/manifest.webmanifest ${site}/icon.png
        ${site}/icon-192.png ${site}/icon-512.png $<TARGET_FILE:zumora> ${site}/zumora.wasm DESTINATION .)
    if(ZUMORA_WEB_FONT_CUT)
        install(FILES ${site}/fonts/zumora-gothic.woff2 ${site}/fonts/zumora-gothic-characters.txt
            ${site}/fonts/README.txt DESTINATION fonts)
    else()
        install(FILES ${ZUMORA_WEB_FONT} DESTINATION fonts RENAME ipagp.ttf)
    endif()
    install(FILES ${ZUMORA_WEB_FONT_LICENCE} DESTINATION fonts RENAME IPA_Font_License.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/web-notices.txt DESTINATION . RENAME THIRD-PARTY-NOTICES.txt)
elseif(WIN32)
    # zumora.exe, its readme, licence and third-party notices side by side,
    # nothing else: the program needs no DLL of its own. The installer holds
    # the same files.
    zumora_windows_resources(zumora)
    install(TARGETS zumora RUNTIME DESTINATION .)
    install(FILES ${zumora_readme} ${zumora_license} ${zumora_notices} DESTINATION .)
    add_custom_command(TARGET zumora POST_BUILD
        COMMAND ${CMAKE_STRIP} -o ${zumora_stripped} $<TARGET_FILE:zumora> VERBATIM)
    zumora_msi(zumora_msi ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-win64.msi ${PROJECT_VERSION})
endif()

if(UNIX AND NOT APPLE AND NOT EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/release-files.cmake)
    set(ZUMORA_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(zumora_packaging ${PROJECT_BINARY_DIR}/packaging)

    # The maintainer, in Debian's form, for the package, its changelog and
    # its copyright file.
    set(ZUMORA_MAINTAINER "The zumora developers <maintainers@users.noreply.c-seed-ed9faac5.example>" CACHE STRING
        "Maintainer of the Debian package, as \"Name <address>\"")
    if(NOT ZUMORA_MAINTAINER MATCHES "^[^<>,]*[^<>, ] <[^<>@ ]+@[^<>@ ]+>$")
        message(FATAL_ERROR "ZUMORA_MAINTAINER must read \"Name <address>\", not \"${ZUMORA_MAINTAINER}\"")
    endif()

    # Two ways in. `make install` (component game and local) puts the
    # program in bin, where PATH finds it, beside a menu entry that starts
    # it through PATH. The Debian package (component game and deb) puts it
    # in /usr/games, as Debian does with games, beside a menu entry that
    # names it there, with the copyright file and changelog Debian asks of
    # a package.
    install(TARGETS zumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT local)
    # The file name must stay zumora.desktop: the program names it as its
    # desktop file, and docks match the window to it by that name.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/zumora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT local)

    install(TARGETS zumora RUNTIME DESTINATION games COMPONENT deb EXCLUDE_FROM_ALL)
    # Stripped by CPack, still with the compiler's notes that Debian's own
    # packages leave out.
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/zumora\" COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT deb EXCLUDE_FROM_ALL)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/zumora.desktop zumora_desktop)
    string(REGEX REPLACE "\nExec=zumora\n" "\nExec=/usr/games/zumora\n" zumora_desktop "${zumora_desktop}")
    file(CONFIGURE OUTPUT ${zumora_packaging}/deb/zumora.desktop CONTENT "${zumora_desktop}" @ONLY)
    install(FILES ${zumora_packaging}/deb/zumora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT deb EXCLUDE_FROM_ALL)

    zumora_make_debian_changelog(${zumora_packaging}/changelog ${PROJECT_VERSION} "${ZUMORA_MAINTAINER}")
    zumora_make_debian_copyright(${zumora_packaging}/deb/copyright "${ZUMORA_MAINTAINER}")
    find_program(GZIP gzip REQUIRED)
    foreach(page changelog zumora.6)
        if(page STREQUAL changelog)
            set(page_source ${zumora_packaging}/changelog)
        else()
            set(page_source ${CMAKE_CURRENT_LIST_DIR}/${page})
        endif()
        # -n: no name or time in the header, so the same page packs the same.
        add_custom_command(OUTPUT ${zumora_packaging}/${page}.gz
            COMMAND sh -c "${GZIP} -9nc \"$1\" >\"$2\"" sh ${page_source} ${zumora_packaging}/${page}.gz
            DEPENDS ${page_source} VERBATIM)
    endforeach()
    add_custom_target(zumora_pages ALL DEPENDS ${zumora_packaging}/changelog.gz ${zumora_packaging}/zumora.6.gz)
    install(FILES ${zumora_packaging}/zumora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
    install(FILES ${zumora_packaging}/deb/copyright ${zumora_packaging}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_LIST_DIR}/zumora.desktop
        ${CMAKE_CURRENT_LIST_DIR}/release-files.cmake)

    # Software centres read the metainfo. Its screenshots must be web
    # addresses, so they are listed only once it is known where docs/ is
    # published.
    set(ZUMORA_DOCS_URL "" CACHE STRING
        "Web address of the published docs/ folder, with no / at the end, for the software centres' screenshots")
    set(zumora_metainfo ${zumora_packaging}/io.github.zumora.zumora.metainfo.xml)
    set(zumora_metainfo_in ${CMAKE_CURRENT_LIST_DIR}/io.github.zumora.zumora.metainfo.xml.in)
    zumora_make_metainfo(${zumora_metainfo_in} ${zumora_metainfo} ${PROJECT_VERSION} "${ZUMORA_DOCS_URL}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zumora_metainfo_in})
    install(FILES ${zumora_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

    set(zumora_icon_32 ${PROJECT_SOURCE_DIR}/windows/pictures/icon.png)
    foreach(size 48 64 128 256)
        set(zumora_icon_${size} ${PROJECT_SOURCE_DIR}/windows/pictures/icon_${size}.png)
    endforeach()
    foreach(size 32 48 64 128 256)
        install(FILES ${zumora_icon_${size}}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zumora.png COMPONENT game)
    endforeach()
endif()

set(CPACK_PACKAGE_NAME zumora)
set(CPACK_PACKAGE_VENDOR "The zumora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Elevator-braking game: stop the falling cab on the passenger's floor")
# Debian shows the lines as they are: they must fit 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "ズモラ! ～トルバ ミルネ物語 is a small desktop game in Japanese.
A skyscraper of 1000 floors has an elevator whose cab falls freely, and you
are ミルネ, its attendant. A passenger asks for a floor; hold a mouse button
down in the little brake window to turn the crank and brake the cab, so that
it stops on that floor: not too early, not on the ground.

Stop exactly on the floor, or within ten floors of it, and the passenger is
pleased. The game needs an X display (or XWayland) to run on.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-tools.cmake)
# The labels' Japanese font is IPA P Gothic here, and the boxes' buttons take
# Qt's translations; nothing links to either, so name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# The game places its windows, which only X lets it do: under Wayland it runs
# through XWayland, which a desktop on X alone does without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xwayland)

if(EMSCRIPTEN)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-web)
    set(CPACK_STRIP_FILES OFF)
elseif(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
elseif(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_COMPONENTS_ALL game deb)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
include(CPack)
