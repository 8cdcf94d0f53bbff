# Read by cpack as it makes each package. Without dpkg-shlibdeps CPack
# would make a Debian package whose Depends names none of the libraries the
# game links to, and without `file` it makes none: say so and stop.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(zumora_${tool} ${tool})
        if(NOT zumora_${tool})
            message(FATAL_ERROR "The Debian package needs ${tool}, which is missing: `make deb` installs it "
                "(or `apt-get install dpkg-dev file`)")
        endif()
    endforeach()
endif()
