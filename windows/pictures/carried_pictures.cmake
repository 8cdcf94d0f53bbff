# Writes the raw pictures as the C++ table that the program carries in every
# build and hands to the toolkit as it starts (toolkit/picture.h): each
# picture's little-endian words, its width, its height and its pixels.
#   cmake -DOUTPUT=<file.cpp> -DPICTURES=<a.bgra,b.bgra...> -P carried_pictures.cmake
string(REPLACE "," ";" pictures "${PICTURES}")
set(word "(..)(..)(..)(..)")
set(line "")
foreach(i RANGE 7)
    string(APPEND line "0x[0-9a-f]+u,")
endforeach()
set(arrays "")
set(entries "")
foreach(file IN LISTS pictures)
    get_filename_component(name ${file} NAME_WE)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR words "${digits} / 8")
    math(EXPR rest "${digits} % 8")
    if(words LESS 2 OR NOT rest EQUAL 0)
        message(FATAL_ERROR "${file} is not a raw picture: it is not whole 32-bit words")
    endif()
    string(REGEX REPLACE "${word}" "0x\\4\\3\\2\\1u," hex "${hex}")
    string(REGEX MATCH "^0x[0-9a-f]+u,0x[0-9a-f]+u," size "${hex}")
    string(REGEX REPLACE "^(0x[0-9a-f]+)u,(0x[0-9a-f]+)u,$" "\\1;\\2" size "${size}")
    list(GET size 0 width)
    list(GET size 1 height)
    math(EXPR pixels "${width} * ${height} + 2")
    if(NOT pixels EQUAL words)
        message(FATAL_ERROR "${file} holds ${words} words, not the 2 + ${width} * ${height} of its size")
    endif()
    string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
    string(APPEND arrays "const std::uint32_t ${name}[] = {\n${hex}};\n\n")
    string(APPEND entries "    {\"${name}\", ${name}, sizeof ${name} / sizeof ${name}[0]},\n")
endforeach()
file(WRITE ${OUTPUT}.new
"// The pictures the program carries, written by the build from windows/pictures/*.bgra.
#include \"toolkit/picture.h\"

namespace {

${arrays}const Toolkit::ResPicture pictures[] = {
${entries}};

struct Handing {
    Handing() { Toolkit::AddResPictures(pictures, sizeof pictures / sizeof pictures[0]); }
} handing;

}  // namespace
")
file(RENAME ${OUTPUT}.new ${OUTPUT})
