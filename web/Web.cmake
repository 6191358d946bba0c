# The browser build, configured by scripts/build-web with emcmake. DD_WEB_SYSROOT holds the C libraries
# built from Debian's source packages; DD_WEB_HOST_HEADERS the header-only libraries (JSON, command
# line) taken from the host as they are.
if(NOT DD_WEB_SYSROOT OR NOT DD_WEB_HOST_HEADERS)
  message(FATAL_ERROR "The browser build is made by scripts/build-web")
endif()

set(DD_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(DD_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# clang warns of other things than the GCC builds, which hold the code to their warnings. The game
# throws and catches exceptions (a failing hook is logged and the frame goes on), which Emscripten
# leaves off unless asked. A routine hands over to the next one by a tail call, which WebAssembly has
# as a feature of its own (in every browser since 2023).
add_compile_options(-Wno-error -Wno-deprecated-experimental-coroutine -fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

set(ENV{PKG_CONFIG_LIBDIR} ${DD_WEB_SYSROOT}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# On the desktop these are in the system's include folder, which some modules rely on.
include_directories(SYSTEM ${DD_WEB_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${DD_WEB_HOST_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${DD_WEB_HOST_HEADERS})
add_library(box2d STATIC IMPORTED)
set_target_properties(box2d PROPERTIES IMPORTED_LOCATION ${DD_WEB_SYSROOT}/lib/libbox2d.a
                                       INTERFACE_INCLUDE_DIRECTORIES ${DD_WEB_SYSROOT}/include)

# Sources with no browser form. A module's web/ folder holds what takes their place behind the same
# headers, and whatever the browser needs besides.
set(DD_WEB_DESKTOP_ONLY
    engine/platform/DesktopPlatform.cpp
    engine/assets/AssetWorker.cpp
    engine/net/WebTransferWorker.cpp
    engine/java/JavaClass.cpp
    engine/java/JavaObject.cpp
    engine/java/JavaProxy.cpp
    engine/java/JavaRef.cpp
    engine/java/JavaVm.cpp
    engine/java/JniCall.cpp
    engine/java/JniClassInfo.cpp
    engine/java/JniRuntime.cpp
    engine/video/VideoDecoder.cpp)

function(dd_web_sources var dir)
  set(kept)
  foreach(source ${${var}})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(NOT relative IN_LIST DD_WEB_DESKTOP_ONLY)
      list(APPEND kept ${source})
    endif()
  endforeach()
  file(GLOB web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/web/*.cpp)
  set(${var} ${kept} ${web} PARENT_SCOPE)
endfunction()

# The page's files beside the page: game.js, game.wasm and game.data, the content folder preloaded at
# /content and the system's default font where the engine looks for it (fonts-comic-neue); index.html
# comes from web/.
set(DD_WEB_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
function(dd_web_page target)
  set(output ${CMAKE_BINARY_DIR}/page)
  if(DD_WEB_OUTPUT)
    set(output ${DD_WEB_OUTPUT})
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${output})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=1 -sENVIRONMENT=web
    "-sEXPORTED_FUNCTIONS=['_main','_dd_web_back_button']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']"
    # What SDL's browser audio calls in Emscripten's own library (its port would ask for them).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--preload-file ${DD_WEB_FONT}@${DD_WEB_FONT}")
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html ${content})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${output}/index.html)
endfunction()
