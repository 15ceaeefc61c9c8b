// The one source of gm_std_headers, the target that owns the precompiled standard headers the libraries,
// tools and fuzz targets reuse (CMakeLists.txt); it defines nothing.
