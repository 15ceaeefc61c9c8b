# The Debian libraries the project builds on, gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# The encoder writes OGG fixtures and demo data only; the game itself never links it.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

add_library(gm_external INTERFACE)
target_link_libraries(gm_external INTERFACE
  PkgConfig::SDL2 PkgConfig::PNG PkgConfig::OPENJP2 PkgConfig::FREETYPE PkgConfig::FONTCONFIG
  PkgConfig::VORBISFILE JPEG::JPEG ZLIB::ZLIB OpenGL::GL X11::X11 Threads::Threads ${CMAKE_DL_LIBS})
