# The browser build, configured with emcmake (scripts/web): the engine, the game and the app on
# the web backend (platform/web/ and its page side in web/), SQLite from its amalgamation, and
# the page with its files in one folder (WF_WEB_SITE).
#   WF_SQLITE_DIR  folder with sqlite3.c and sqlite3.h (scripts/fetch-sqlite puts them there)
#   WF_WEB_DATA    the data folder packed for the page (scripts/web-data stages it: music as Ogg)
enable_language(C)

set(WF_SQLITE_DIR "${CMAKE_BINARY_DIR}/sqlite" CACHE PATH "folder holding the SQLite amalgamation")
set(WF_WEB_DATA "${CMAKE_SOURCE_DIR}/data" CACHE PATH "data folder packed for the page")
if(NOT EXISTS "${WF_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "No SQLite amalgamation in ${WF_SQLITE_DIR}: run scripts/fetch-sqlite ${WF_SQLITE_DIR}")
endif()

# nlohmann-json is header-only; the host's headers folder cannot be on the include path of a
# wasm build (its C library headers would shadow the wasm ones), so only its folder is linked in.
find_path(WF_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(WF_WEB_INCLUDE "${CMAKE_BINARY_DIR}/include")
file(MAKE_DIRECTORY "${WF_WEB_INCLUDE}")
if(NOT EXISTS "${WF_WEB_INCLUDE}/nlohmann")
  file(CREATE_LINK "${WF_NLOHMANN_INCLUDE}/nlohmann" "${WF_WEB_INCLUDE}/nlohmann" SYMBOLIC)
endif()

add_library(wf_sqlite STATIC "${WF_SQLITE_DIR}/sqlite3.c")
target_include_directories(wf_sqlite SYSTEM PUBLIC "${WF_SQLITE_DIR}")
# One thread, no extensions to load: the smallest SQLite that keeps the save store's SQL.
target_compile_definitions(wf_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(wf_sqlite PRIVATE -w)

set(WF_WEB_SOURCE_DIRS platform platform/present platform/services platform/web core board save sound screens services app)
set(WF_WEB_SOURCES "")
foreach(dir ${WF_WEB_SOURCE_DIRS})
  if(dir MATCHES "^(core|board|save|sound|screens|services|app)$")
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  else()
    file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  endif()
  list(APPEND WF_WEB_SOURCES ${_src})
endforeach()
list(FILTER WF_WEB_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
list(APPEND WF_WEB_SOURCES "${CMAKE_SOURCE_DIR}/web/WebApp.cpp" "${CMAKE_SOURCE_DIR}/web/main.cpp"
     "${CMAKE_SOURCE_DIR}/platform/headless/WavInfo.cpp")

set(WF_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "folder the page and its files are written to")
set(WF_SITE "${WF_WEB_SITE}")
add_executable(wordfuse ${WF_WEB_SOURCES})
set_target_properties(wordfuse PROPERTIES OUTPUT_NAME wordfuse SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${WF_SITE}")
target_include_directories(wordfuse PRIVATE "${CMAKE_SOURCE_DIR}")
target_include_directories(wordfuse SYSTEM PRIVATE "${WF_WEB_INCLUDE}")
target_compile_definitions(wordfuse PRIVATE WORDFUSE_VERSION="${PROJECT_VERSION}")
target_compile_options(wordfuse PRIVATE -Wshadow -Wconversion
  "SHELL:-include ${CMAKE_SOURCE_DIR}/platform/web/FromChars.h")
target_link_libraries(wordfuse PRIVATE wf_sqlite)

set(WF_WEB_EXPORTS "['_main','_wf_web_script','_wf_web_pause','_wf_web_quit','_wf_web_start','_wf_web_verify']")
target_link_options(wordfuse PRIVATE
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_FUNCTIONS=${WF_WEB_EXPORTS}"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s FETCH=1"
  -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/WordfuseLib.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/WordfusePre.js"
  "SHELL:--preload-file ${WF_WEB_DATA}@/data"
  "SHELL:--exclude-file ${WF_WEB_DATA}/Fonts/*"
  "SHELL:--exclude-file ${WF_WEB_DATA}/Icons/*")
set_property(TARGET wordfuse APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/WordfuseLib.js" "${CMAKE_SOURCE_DIR}/web/WordfusePre.js")

# The page and the files it fetches beside the program: the two faces (loaded as font faces, so
# they are not in the data package too) and the icon.
add_custom_command(TARGET wordfuse POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Fonts/DejaVuSans-Bold.ttf" "${WF_SITE}/DejaVuSans-Bold.ttf"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Fonts/DejaVuSansCondensed-Bold.ttf"
          "${WF_SITE}/DejaVuSansCondensed-Bold.ttf"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Fonts/LICENSE-DejaVu.txt" "${WF_SITE}/LICENSE-DejaVu.txt"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_64.png" "${WF_SITE}/icon.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_48.png" "${WF_SITE}/icon-48.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_128.png" "${WF_SITE}/icon-128.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_256.png" "${WF_SITE}/icon-256.png"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_512.png" "${WF_SITE}/icon-512.png")

# The page itself copied whenever it changes, with no relink of the program.
add_custom_command(OUTPUT "${WF_SITE}/index.html"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WF_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${WF_SITE}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
# The web app manifest and the service worker (scripts/web-stamp writes the build's version in).
add_custom_command(OUTPUT "${WF_SITE}/manifest.webmanifest" "${WF_SITE}/sw.js"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${WF_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${WF_SITE}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/sw.js" "${WF_SITE}/sw.js"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/sw.js")
add_custom_target(wordfuse_page ALL DEPENDS "${WF_SITE}/index.html" "${WF_SITE}/manifest.webmanifest" "${WF_SITE}/sw.js")
