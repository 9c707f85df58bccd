# The code below the window and the renderer: one static library per folder,
# each linking only the folders below it (tests/layering_test.cpp has their
# order), so the libraries form no cycle. None of them links Qt, so Qt's
# headers are not on their include path: a Qt include below the faces fails to
# compile. `cmake --build DIR --target morvant_core` builds them all, and a
# build configured with -DMORVANT_CORE_ONLY=ON builds them without Qt installed.

# morvant_core_library(NAME SOURCES... [LINKS libraries below it...])
function(morvant_core_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
  add_library(${name} STATIC ${arg_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  # Nothing to generate: no Qt classes here.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  set_property(GLOBAL APPEND PROPERTY MORVANT_CORE_LIBRARIES ${name})
endfunction()

# Fails the configuration when a core library links one defined after it (the
# folders are added from the bottom up, so that would be a link upward, the
# start of a cycle), or links Qt, directly or through another library (the link
# would put Qt's headers on its include path).
function(morvant_check_core_libraries)
  get_property(libraries GLOBAL PROPERTY MORVANT_CORE_LIBRARIES)
  foreach(library ${libraries})
    list(FIND libraries ${library} rank)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${library} ${property})
      foreach(link ${links})
        list(FIND libraries "${link}" linked)
        if(linked GREATER_EQUAL rank)
          message(FATAL_ERROR "${library} links ${link}, which is not below it: each folder's library links only "
                              "the libraries of the folders below it")
        endif()
      endforeach()
    endforeach()
  endforeach()
  foreach(library ${libraries})
    set(pending ${library})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
      if(current MATCHES "Qt[0-9]*::")
        message(FATAL_ERROR "${library} links ${current}: the code below the window and the renderer builds without Qt")
      endif()
      if(current IN_LIST seen OR NOT TARGET ${current})
        continue()
      endif()
      list(APPEND seen ${current})
      foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(links ${current} ${property})
        if(links)
          list(APPEND pending ${links})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
