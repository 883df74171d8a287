# cmake -DFROM=file -DTO=file -P InstallIfMissing.cmake: copies FROM to TO unless TO exists. A program's settings
# file beside it belongs to the program once it is there (its own windows write to it): a build never replaces it.
if(NOT EXISTS "${TO}")
    get_filename_component(folder "${TO}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}" "${TO}")
endif()
