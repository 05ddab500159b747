# The web build's libraries, under the same target names the desktop build
# finds through its packages, so that no folder of ours knows which one it is
# built for. Emscripten's own ports download their sources, so everything here
# is compiled from sources already on the machine:
#   TETHRIX_WEB_SOURCES  a folder holding SDL2-2.26.5/ and bullet3-3.24/
#                        (Debian's source packages, fetched by scripts/build-web)
#   TETHRIX_RECAST_DIR   Recast, Detour and DetourCrowd sources
# Header-only libraries (glm, nlohmann-json, fmt, stb) are used from the system
# through a folder of links to them alone: /usr/include itself would bring
# glibc's headers in front of Emscripten's libc.

set(TETHRIX_WEB_SOURCES "" CACHE PATH "Folder with the SDL2 and Bullet source trees for the web build")
set(TETHRIX_RECAST_DIR "" CACHE PATH "Folder with the Recast/Detour source tree for the web build")
set(_sdl "${TETHRIX_WEB_SOURCES}/SDL2-2.26.5")
set(_bullet "${TETHRIX_WEB_SOURCES}/bullet3-3.24")
foreach(_need "${_sdl}/include/SDL.h" "${_bullet}/src/btBulletDynamicsAll.cpp" "${TETHRIX_RECAST_DIR}/Detour/Include/DetourNavMesh.h")
  if(NOT EXISTS "${_need}")
    message(FATAL_ERROR "web build: ${_need} is missing; scripts/build-web fetches the library sources")
  endif()
endforeach()

# Content loading reports bad JSON by exception: exceptions stay on everywhere.
add_compile_options(-fwasm-exceptions)
# Its libc++ has the coroutine types only as std::experimental (platform/tasks/Coroutine.h), which clang 14 flags.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# Node runs the test programs (ctest and the test listing go through it).
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE STRING "" FORCE)

# Third-party code is compiled with its own warnings off: -Werror is for our code.
function(_tethrix_web_third_party target)
  target_compile_options(${target} PRIVATE -w)
endfunction()

# Headers only: a folder of links, one per library.
set(_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_dir glm nlohmann fmt stb)
  if(NOT EXISTS "${_headers}/${_dir}")
    file(CREATE_LINK "/usr/include/${_dir}" "${_headers}/${_dir}" SYMBOLIC)
  endif()
endforeach()
add_library(web_glm INTERFACE)
target_include_directories(web_glm SYSTEM INTERFACE "${_headers}")
add_library(glm::glm ALIAS web_glm)
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${_headers}")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)
add_library(web_fmt INTERFACE)
target_include_directories(web_fmt SYSTEM INTERFACE "${_headers}")
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS web_fmt)

# Debian's libstb ships the implementations compiled; here one source holds them.
set(_stb_source "${CMAKE_BINARY_DIR}/web-stb.c")
file(WRITE "${_stb_source}.in" "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
configure_file("${_stb_source}.in" "${_stb_source}" COPYONLY)
add_library(web_stb STATIC "${_stb_source}")
target_include_directories(web_stb SYSTEM PUBLIC "${_headers}")
_tethrix_web_third_party(web_stb)
add_library(PkgConfig::STB ALIAS web_stb)

# GL comes with Emscripten (WebGL 2 behind the GLES 3 headers); no loader, no EGL library.
add_library(web_gl INTERFACE)
target_link_options(web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY ALIAS web_gl)
add_library(OpenGL::EGL ALIAS web_gl)
add_library(OpenGL::OpenGL ALIAS web_gl)

# SDL2 without its configure step: the core and the Emscripten back ends. The
# other back ends' files are listed by folder and compile to nothing unless
# SDL_config_emscripten.h enables them.
set(_sdl_globs
  src/*.c src/atomic/*.c src/audio/*.c src/audio/disk/*.c src/audio/dummy/*.c src/audio/emscripten/*.c
  src/cpuinfo/*.c src/dynapi/*.c src/events/*.c src/file/*.c src/filesystem/emscripten/*.c
  src/haptic/*.c src/haptic/dummy/*.c src/joystick/*.c src/joystick/emscripten/*.c src/joystick/virtual/*.c
  src/libm/*.c src/loadso/dlopen/*.c src/locale/*.c src/locale/emscripten/*.c src/misc/*.c
  src/misc/emscripten/*.c src/power/*.c src/power/emscripten/*.c src/render/*.c src/render/*/*.c
  src/sensor/*.c src/sensor/dummy/*.c src/stdlib/*.c src/thread/*.c src/thread/generic/*.c
  src/timer/*.c src/timer/unix/*.c src/video/*.c src/video/emscripten/*.c src/video/yuv2rgb/*.c)
list(TRANSFORM _sdl_globs PREPEND "${_sdl}/")
file(GLOB _sdl_sources CONFIGURE_DEPENDS ${_sdl_globs})
add_library(web_sdl2 STATIC ${_sdl_sources})
target_include_directories(web_sdl2 SYSTEM PUBLIC "${_sdl}/include")
_tethrix_web_third_party(web_sdl2)
add_library(SDL2::SDL2 ALIAS web_sdl2)

# Bullet from its three combined sources, single precision as on the desktop.
add_library(web_bullet STATIC "${_bullet}/src/btLinearMathAll.cpp" "${_bullet}/src/btBulletCollisionAll.cpp"
                              "${_bullet}/src/btBulletDynamicsAll.cpp")
target_include_directories(web_bullet SYSTEM PUBLIC "${_bullet}/src")
_tethrix_web_third_party(web_bullet)
add_library(PkgConfig::BULLET ALIAS web_bullet)

foreach(_lib Recast Detour DetourCrowd)
  file(GLOB _sources CONFIGURE_DEPENDS "${TETHRIX_RECAST_DIR}/${_lib}/Source/*.cpp")
  add_library(web_${_lib} STATIC ${_sources})
  target_include_directories(web_${_lib} SYSTEM PUBLIC "${TETHRIX_RECAST_DIR}/${_lib}/Include")
  _tethrix_web_third_party(web_${_lib})
  add_library(RecastNavigation::${_lib} ALIAS web_${_lib})
endforeach()
target_link_libraries(web_Detour PUBLIC web_Recast)
target_link_libraries(web_DetourCrowd PUBLIC web_Detour)

if(TETHRIX_BUILD_TESTS)
  # GoogleTest from Debian's source package (googletest), built like our code.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()

# tethrix_web_test(name): a test program run whole by node, on the real file system.
function(tethrix_web_test name)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      "--pre-js=${PROJECT_SOURCE_DIR}/web/node-env.js")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TETHRIX_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()
