# The program compiled to WebAssembly by Debian's emscripten (3.1.6), for the web page and for
# Node. Included by CMakeLists.txt when the toolchain is emscripten's (the presets web and
# web-threads); scripts/build-web.sh assembles build/web/ from what it builds.
#
# Targets:
#   trolldyp_web    trolldyp.js + trolldyp.wasm: the page's program (frontend/web/web_main.cpp,
#                   the page's frontend), the drive's folder kept in the browser, the screen fonts
#                   embedded; with TROLLDYP_WEB_THREADS the rows are computed on several threads
#                   (pthreads over SharedArrayBuffer, which needs a cross-origin isolated page), and
#                   the files are trolldyp-threads.*.
#   trolldyp_node   trolldyp-node.js + .wasm: main.cpp for Node with --display none only, on the
#                   host's files (NODERAWFS), which runs the key-script tests outside a browser.
#
# Left out: the window and the terminal (SDL2, chafa), the tools but the printer model (libpng,
# cairo), and every emscripten port, which would be downloaded from the internet. The screen fonts
# are decompressed at build time (no zlib), and snapshots are PNG files without compression
# (frontend/web/png_stored.cpp).

option(TROLLDYP_WEB_THREADS "Compute rows on several threads (needs a cross-origin isolated page)" OFF)

# The header-only libraries (nlohmann/json, CLI11) through a folder of links to them alone: the
# host's /usr/include holds C library headers that clash with emscripten's.
set(TROLLDYP_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${TROLLDYP_WEB_HEADERS})
foreach(library nlohmann CLI)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: install nlohmann-json3-dev and libcli11-dev")
  endif()
  file(CREATE_LINK /usr/include/${library} ${TROLLDYP_WEB_HEADERS}/${library} SYMBOLIC)
endforeach()

# The same arithmetic on every processor: the portable kernel over the software extended type
# (WebAssembly's long double is IEEE binary128, not the x87 format).
add_compile_definitions(TROLLDYP_SOFTWARE_EXTENDED=1 TROLLDYP_PLAIN_FONTS="/fonts"
                        TROLLDYP_VERSION="${PROJECT_VERSION}")
add_compile_options(-fexceptions)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat ${TROLLDYP_WEB_HEADERS})
if(TROLLDYP_WEB_THREADS)
  add_compile_options(-pthread)
endif()

file(GLOB_RECURSE TROLLDYP_WEB_SOURCES CONFIGURE_DEPENDS
  src/numeric/*.cpp src/host/*.cpp src/platform/*.cpp
  src/screen/*.cpp src/ega/*.cpp src/forms/*.cpp src/files/*.cpp src/picture/*.cpp src/shell/*.cpp
  src/frontend/*.cpp)
list(FILTER TROLLDYP_WEB_SOURCES EXCLUDE REGEX
  "/frontend/(sdl|terminal|web|no_window)/|/frontend/png/png_file\\.cpp$|/picture/escape_vector_(avx[0-9]*|neon)\\.cpp$")
# Snapshots without libpng; the desktop folder's look-up without starting a program.
list(APPEND TROLLDYP_WEB_SOURCES src/frontend/web/png_stored.cpp web/compat/posix_spawn.c)
# Objects, not an archive: the functions the page calls are exported from files nothing else uses.
add_library(trolldyp_wasm OBJECT ${TROLLDYP_WEB_SOURCES})
target_include_directories(trolldyp_wasm PUBLIC src)
# The vector kernel of WebAssembly SIMD (every browser since 2021 has it).
set_source_files_properties(src/picture/escape_vector_simd128.cpp PROPERTIES COMPILE_OPTIONS -msimd128)

# The page's frontend and its entry (frontend/web/web_main.cpp, without main.cpp's command line);
# its printed sheets come from the tools' printer model, its title notes from the window's.
file(GLOB TROLLDYP_PAGE_SOURCES CONFIGURE_DEPENDS src/frontend/web/*.cpp)
list(FILTER TROLLDYP_PAGE_SOURCES EXCLUDE REGEX "/(png_stored|node_runner)\\.cpp$")
list(APPEND TROLLDYP_PAGE_SOURCES src/tools/printer_stream.cpp src/frontend/sdl/title_notes.cpp)
add_library(trolldyp_page OBJECT ${TROLLDYP_PAGE_SOURCES})
target_include_directories(trolldyp_page PUBLIC src)

# The screen fonts of console-data, decompressed.
set(TROLLDYP_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
set(TROLLDYP_WEB_FONT_FILES)
foreach(size 8x8 8x14 8x16)
  set(font ${TROLLDYP_WEB_FONTS}/cp865-${size}.psf)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TROLLDYP_WEB_FONTS}
    COMMAND sh -c "gzip -dc \"$0\" > \"$1\"" /usr/share/consolefonts/cp865-${size}.psf.gz ${font}
    DEPENDS /usr/share/consolefonts/cp865-${size}.psf.gz
    COMMENT "Decompressing the screen font cp865-${size}" VERBATIM)
  list(APPEND TROLLDYP_WEB_FONT_FILES ${font})
endforeach()
add_custom_target(trolldyp_web_fonts DEPENDS ${TROLLDYP_WEB_FONT_FILES})

# What both programs link with; the page's also with Asyncify, which lets the program's waits for a
# key return to the browser's event loop (frontend/web/page_bridge.cpp). Its instrumentation is
# kept off the escape kernels, which never wait, so that they run at full speed. The Node program
# never waits (it runs key scripts) and does without it: with the host's files, emscripten's
# fsync under Asyncify fails.
set(TROLLDYP_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sDISABLE_EXCEPTION_CATCHING=0
  -sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain','UTF8ToString','allocateUTF8']
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
set(TROLLDYP_WEB_ASYNCIFY
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_REMOVE=['escape*','*Escape*','*escape*','*SoftExt*','*numeric*','*lzw*','*Lzw*','*renderFrame*','*render::*']")

add_executable(trolldyp_web $<TARGET_OBJECTS:trolldyp_page>)
add_dependencies(trolldyp_web trolldyp_web_fonts)
target_link_libraries(trolldyp_web PRIVATE trolldyp_wasm)
if(TROLLDYP_WEB_THREADS)
  set_target_properties(trolldyp_web PROPERTIES OUTPUT_NAME trolldyp-threads SUFFIX .js)
  # The page's threads are started before the program, one per core (a thread the program starts
  # later would wait for the browser to load it).
  target_link_options(trolldyp_web PRIVATE -pthread "-sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency")
else()
  set_target_properties(trolldyp_web PROPERTIES OUTPUT_NAME trolldyp SUFFIX .js)
endif()
target_link_options(trolldyp_web PRIVATE ${TROLLDYP_WEB_LINK} ${TROLLDYP_WEB_ASYNCIFY} -sENVIRONMENT=web,worker
  -sMODULARIZE=1 -sEXPORT_NAME=createTrolldyp -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -lidbfs.js --embed-file ${TROLLDYP_WEB_FONTS}@/fonts)

if(NOT TROLLDYP_WEB_THREADS)
  # main.cpp as it is, with the manual's texts, the usage messages, and stand-ins for the window,
  # the terminal and the tools.
  file(GLOB TROLLDYP_MANUAL_SOURCES CONFIGURE_DEPENDS src/manual/*.cpp)
  add_executable(trolldyp_node src/main.cpp ${TROLLDYP_MANUAL_SOURCES} src/tools/usage_message.cpp
                 src/frontend/no_window/no_window.cpp src/frontend/web/node_runner.cpp)
  add_dependencies(trolldyp_node trolldyp_web_fonts)
  target_link_libraries(trolldyp_node PRIVATE trolldyp_wasm)
  set_target_properties(trolldyp_node PROPERTIES OUTPUT_NAME trolldyp-node SUFFIX .js)
  target_link_options(trolldyp_node PRIVATE ${TROLLDYP_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 --pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js)
endif()

# The arithmetic's and the picture's unit tests compiled to WebAssembly and run by Node
# (scripts/test-web.sh): the kernels, simd128 among them, against the per-point kernel on the
# windows that reach their boundary cases. GoogleTest from Debian's sources (googletest).
if(NOT TROLLDYP_WEB_THREADS AND EXISTS /usr/src/googletest/googletest/src/gtest-all.cc)
  file(GLOB TROLLDYP_WEB_TEST_SOURCES CONFIGURE_DEPENDS tests/numeric/*.cpp tests/picture/*.cpp
       tests/support/*.cpp)
  # Death tests need a fresh process, which WebAssembly cannot start: their files stay native.
  foreach(source ${TROLLDYP_WEB_TEST_SOURCES})
    file(STRINGS ${source} death REGEX "DeathTest|EXPECT_EXIT|EXPECT_DEATH")
    if(death)
      list(REMOVE_ITEM TROLLDYP_WEB_TEST_SOURCES ${source})
    endif()
  endforeach()
  add_executable(trolldyp_node_tests ${TROLLDYP_WEB_TEST_SOURCES}
                 /usr/src/googletest/googletest/src/gtest-all.cc
                 /usr/src/googletest/googletest/src/gtest_main.cc)
  target_include_directories(trolldyp_node_tests PRIVATE tests /usr/src/googletest/googletest
                             /usr/src/googletest/googletest/include)
  target_compile_definitions(trolldyp_node_tests PRIVATE TROLLDYP_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                             TROLLDYP_BINARY="" GTEST_HAS_PTHREAD=0 _GNU_SOURCE)
  target_link_libraries(trolldyp_node_tests PRIVATE trolldyp_wasm)
  set_target_properties(trolldyp_node_tests PROPERTIES OUTPUT_NAME trolldyp-node-tests SUFFIX .js)
  target_link_options(trolldyp_node_tests PRIVATE ${TROLLDYP_WEB_LINK} -sENVIRONMENT=node
    -sNODERAWFS=1 -sEXIT_RUNTIME=1 --pre-js ${CMAKE_SOURCE_DIR}/web/node-pre.js)
endif()
