# What a Windows player gets beside zumora.exe: readme.txt, license.txt and
# third-party-notices.txt (of the libraries linked into the program), in the
# zip and in the installer, and the installer itself, an MSI that
# Debian's wixl builds from zumora.wxs.

# The Notepad of Windows 7 and 8 reads a text without a byte-order mark in
# the local code page, and shows LF alone as no line break.
string(ASCII 239 187 191 zumora_bom)
function(zumora_windows_text source output bom)
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${bom}${text}" @ONLY NEWLINE_STYLE CRLF)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
set(zumora_readme ${PROJECT_BINARY_DIR}/packaging/readme.txt)
set(zumora_license ${PROJECT_BINARY_DIR}/packaging/license.txt)
set(zumora_notices ${PROJECT_BINARY_DIR}/packaging/third-party-notices.txt)
zumora_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt ${zumora_readme} "${zumora_bom}")
zumora_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${zumora_license} "")
zumora_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-notices.txt ${zumora_notices} "")

# The installers' program, stripped as the zip's is, once: strip stamps the
# time into the copy it makes. packaging.cmake makes it.
set(zumora_stripped ${PROJECT_BINARY_DIR}/packaging/zumora.exe)

find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
if(NOT WIXL OR NOT MSIBUILD)
    message(FATAL_ERROR "No wixl or msibuild for the Windows installer (scripts/install-deps installs wixl and msitools)")
endif()

# The MSI database keeps its strings in one code page: 932 holds every text
# of the game. libmsi writes them in the code page of WINDOWS_LANGUAGE and
# drops what that one lacks, and wixl leaves the database's own code page
# unset, so msibuild sets it afterwards.
set(zumora_msi_codepage ${PROJECT_BINARY_DIR}/packaging/_ForceCodepage.idt)
file(WRITE ${zumora_msi_codepage} "\r\n\r\n932\t_ForceCodepage\r\n")

# The game's installers, of every version, share one UpgradeCode for ever.
set(zumora_upgrade_code 44B42D20-0E3F-428C-9784-D5B79DEE8E36)

# Builds the installer of the game at that version into output, as target
# name, from the files gathered in a folder of that name (make-msi). The
# ProductCode follows from the version: each version has its own, and a
# rebuild of the same version keeps it.
function(zumora_msi name output version)
    string(UUID product_code NAMESPACE ${zumora_upgrade_code} NAME ${version} TYPE SHA1 UPPER)
    set(wxs ${PROJECT_SOURCE_DIR}/packaging/zumora.wxs)
    set(icon ${PROJECT_SOURCE_DIR}/packaging/zumora.ico)
    # wixl finds files only by paths relative to where it runs.
    set(files ${CMAKE_CURRENT_BINARY_DIR}/${name})
    file(MAKE_DIRECTORY ${files})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${zumora_stripped} ${zumora_readme} ${zumora_license} ${zumora_notices} ${icon} ${files}
        COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/make-msi ${WIXL} ${MSIBUILD} ${wxs} ${output} ${version}
            ${zumora_upgrade_code} ${product_code} ${zumora_msi_codepage}
        WORKING_DIRECTORY ${files}
        DEPENDS zumora ${wxs} ${icon} ${zumora_readme} ${zumora_license} ${zumora_notices} ${zumora_msi_codepage}
            ${PROJECT_SOURCE_DIR}/packaging/make-msi ${PROJECT_SOURCE_DIR}/packaging/msi-summary-times
        COMMENT "Building the installer ${output}"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${output})
endfunction()
