# The resources a Windows program of the game carries: icon, version and
# manifest, from zumora.rc; the build writes the version into the last two.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE zumora_copyright REGEX "^Copyright " LIMIT_COUNT 1)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zumora_version.h.in ${PROJECT_BINARY_DIR}/packaging/zumora_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zumora.manifest.in ${PROJECT_BINARY_DIR}/packaging/zumora.manifest @ONLY)
set(zumora_resources ${CMAKE_CURRENT_LIST_DIR}/zumora.rc)

function(zumora_windows_resources target)
    target_sources(${target} PRIVATE ${zumora_resources})
    target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${PROJECT_BINARY_DIR}/packaging>)
    # make does not see the files that the .rc names.
    get_filename_component(here ${zumora_resources} DIRECTORY)
    set_property(SOURCE ${zumora_resources} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
        ${here}/zumora.ico ${PROJECT_BINARY_DIR}/packaging/zumora.manifest ${PROJECT_BINARY_DIR}/packaging/zumora_version.h)
endfunction()
