# Installing the game, its menu entry and icons, and the Debian package; on
# Windows, the zip a player unpacks.
include(GNUInstallDirs)

if(WIN32)
    # zumora.exe and its readme side by side, nothing else: the program needs
    # no DLL of its own.
    zumora_windows_resources(zumora)
    install(TARGETS zumora RUNTIME DESTINATION .)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt DESTINATION . RENAME readme.txt)
else()
    install(TARGETS zumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(UNIX AND NOT APPLE)
    # The file name must stay zumora.desktop: the program names it as its
    # desktop file, and docks match the window to it by that name.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/zumora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

    # Software centres read the metainfo. Its screenshots must be web
    # addresses, so they are listed only once it is known where docs/ is
    # published; a file path would not validate.
    set(ZUMORA_DOCS_URL "" CACHE STRING
        "Web address of the published docs/ folder, with no / at the end, for the software centres' screenshots")
    set(zumora_metainfo ${PROJECT_BINARY_DIR}/packaging/io.github.zumora.zumora.metainfo.xml)
    set(zumora_metainfo_in ${CMAKE_CURRENT_LIST_DIR}/io.github.zumora.zumora.metainfo.xml.in)
    file(READ ${zumora_metainfo_in} zumora_metainfo_text)
    if(ZUMORA_DOCS_URL STREQUAL "")
        string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" zumora_metainfo_text "${zumora_metainfo_text}")
    endif()
    file(CONFIGURE OUTPUT ${zumora_metainfo} CONTENT "${zumora_metainfo_text}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zumora_metainfo_in})
    install(FILES ${zumora_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    set(zumora_icon_32 ${PROJECT_SOURCE_DIR}/windows/pictures/icon.png)
    foreach(size 48 64 128 256)
        set(zumora_icon_${size} ${PROJECT_SOURCE_DIR}/windows/pictures/icon_${size}.png)
    endforeach()
    foreach(size 32 48 64 128 256)
        install(FILES ${zumora_icon_${size}}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zumora.png)
    endforeach()
endif()

set(CPACK_PACKAGE_NAME zumora)
set(CPACK_PACKAGE_VENDOR "The zumora developers")
set(CPACK_PACKAGE_CONTACT "The zumora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Elevator-braking game: stop the falling cab on the passenger's floor")
set(CPACK_PACKAGE_DESCRIPTION
    "ズモラ! ～トルバ ミルネ物語: a skyscraper of 1000 floors has an elevator whose cab falls freely. As the attendant ミルネ you hold a mouse button in the brake window to stop the cab on the floor the passenger asked for.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' Japanese font is IPA P Gothic here; nothing links to it, so name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
elseif(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include(CPack)
