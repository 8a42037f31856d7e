# The browser build (emscripten): the libraries are the ones tools/web-libs.sh built for WebAssembly
# into ZUNO_WEB_LIBS, under the target names the native build finds on the system.
# The link tools/web-libs.sh keeps to the build of the current versions: a rebuild of them is a
# change under the same path, and relinks.
set(ZUNO_WEB_LIBS "${CMAKE_CURRENT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "The libraries built for the browser")
if(NOT EXISTS "${ZUNO_WEB_LIBS}/done")
    message(FATAL_ERROR "no libraries built for the browser in ${ZUNO_WEB_LIBS}: run ./zuno web")
endif()
set(web_include "${ZUNO_WEB_LIBS}/include")
set(web_lib "${ZUNO_WEB_LIBS}/lib")

# What the browser's libc++ and libc lack, each in one header of engine/platform/compat/, found
# before the toolchain's own.
include_directories(BEFORE "${CMAKE_CURRENT_SOURCE_DIR}/engine/platform/compat")
# Content errors, like bad JSON, are thrown and caught as in the native build.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 takes C++20 coroutines from <experimental/coroutine> with a warning that this toolchain is
# the reason for, and warns about typeid of an expression that gcc takes as it is meant.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-potentially-evaluated-expression)

function(zuno_web_library name)
    cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    list(TRANSFORM arg_LIBS PREPEND "${web_lib}/lib")
    list(TRANSFORM arg_LIBS APPEND ".a")
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include};${arg_INCLUDES}"
                                             INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

zuno_web_library(nlohmann_json::nlohmann_json)
zuno_web_library(CLI11::CLI11)
zuno_web_library(Threads::Threads)
zuno_web_library(PkgConfig::UUID)
zuno_web_library(PkgConfig::SQLITE3 LIBS sqlite3)
zuno_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet" LIBS BulletDynamics BulletCollision LinearMath)
zuno_web_library(PkgConfig::STB INCLUDES "${web_include}/stb" LIBS stb)
zuno_web_library(PkgConfig::IMGUI INCLUDES "${web_include}/imgui" LIBS imgui)
# WebGL2 comes with emscripten's own GL library; the page has no X11.
zuno_web_library(OpenGL::GL)
zuno_web_library(X11::X11)
set(SDL2_LINK_LIBRARIES "${web_lib}/libSDL2.a")
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE "${web_include}/recastnavigation")
target_link_libraries(recast INTERFACE "${web_lib}/libDetourCrowd.a" "${web_lib}/libDetour.a"
                      "${web_lib}/libRecast.a")

# The page: WebGL2, a heap that grows, the save's folder in IndexedDB, the content and the UI's font
# packed beside the script, and a frame loop that gives the browser its animation frame between
# frames (asyncify lets the runner's own loop wait for it).
set(ZUNO_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(ZUNO_WEB_LINK_OPTIONS
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sASYNCIFY "-sASYNCIFY_IMPORTS=['invoke_*']" -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sEXIT_RUNTIME=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','lengthBytesUTF8','stringToUTF8']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc']"
    "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/sdl-library.js"
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${ZUNO_WEB_FONT}@${ZUNO_WEB_FONT}")
