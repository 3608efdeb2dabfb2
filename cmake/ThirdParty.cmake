# The third-party libraries, cross-built from their Debian sources by
# scripts/lib/build_third_party.sh into KVL_DEPS_PREFIX.
function(kvl_import_static name file)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION "${KVL_DEPS_PREFIX}/lib/${file}"
        INTERFACE_INCLUDE_DIRECTORIES "${KVL_DEPS_PREFIX}/include")
endfunction()

kvl_import_static(kvl::jsoncpp libjsoncpp.a)
kvl_import_static(kvl::png libpng16.a)
kvl_import_static(kvl::jpeg libjpeg.a)
kvl_import_static(kvl::gif libgif.a)
kvl_import_static(kvl::openjp2 libopenjp2.a)
set_property(TARGET kvl::openjp2 APPEND PROPERTY
    INTERFACE_INCLUDE_DIRECTORIES "${KVL_DEPS_PREFIX}/include/openjpeg-2.5")
set_property(TARGET kvl::openjp2 PROPERTY INTERFACE_COMPILE_DEFINITIONS OPJ_STATIC)
kvl_import_static(kvl::duktape libduktape.a)
set_property(TARGET kvl::duktape PROPERTY
    INTERFACE_INCLUDE_DIRECTORIES "${KVL_DEPS_PREFIX}/include/duktape")

find_library(KVL_ZLIB NAMES libz.a z REQUIRED)
add_library(kvl::zlib STATIC IMPORTED GLOBAL)
set_target_properties(kvl::zlib PROPERTIES IMPORTED_LOCATION "${KVL_ZLIB}")
set_property(TARGET kvl::png PROPERTY INTERFACE_LINK_LIBRARIES kvl::zlib)

# GoogleTest from the machine's own source copy, built with the cross compiler.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
