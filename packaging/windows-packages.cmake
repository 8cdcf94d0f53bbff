# What a Windows player gets beside zumora.exe: readme.txt and license.txt.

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
zumora_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-readme.txt ${zumora_readme} "${zumora_bom}")
zumora_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${zumora_license} "")
