# The same sources give the same bytes from any folder and at any time.
# The build folder's and the sources' paths stay out of the programs (their
# debug information, __FILE__), the build-id following from the rest; the
# Windows program carries no link time, nor a checksum of one. The times in
# the packages are SOURCE_DATE_EPOCH's, which make sets to the last commit's
# and CPack, wixl and the font's cut read.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
if(WIN32)
    add_link_options(LINKER:--no-insert-timestamp)
endif()
