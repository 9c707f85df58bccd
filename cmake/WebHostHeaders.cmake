# The browser build (emscripten) compiles against its own C and C++ libraries:
# the host's /usr/include must stay off its include path, or glibc's headers
# would be found instead of its own. The header-only libraries the core uses
# from Debian's packages are linked one by one into a folder of their own.
set(MORVANT_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${MORVANT_HOST_HEADERS})
foreach(header_dir nlohmann ngspice)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: scripts/web installs the Debian packages it needs")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${MORVANT_HOST_HEADERS}/${header_dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${MORVANT_HOST_HEADERS})
# Only the simulator's declarations: a browser cannot load the library, and the
# check reports that it is missing.
set(MORVANT_NGSPICE_INCLUDE_DIR ${MORVANT_HOST_HEADERS} CACHE PATH "")
