# Helpers shared by every layer's build description.

set(SC_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)

# Removes from the list named var every path that starts with prefix (compared as text, so a
# folder name with regex characters in it is no trouble).
function(sc_drop_under var prefix)
  set(kept)
  foreach(path ${${var}})
    string(FIND "${path}" "${prefix}" at)
    if(NOT at EQUAL 0)
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# sc_library(NAME DIR DEPS...): an object library of every .cpp under DIR. Object libraries,
# because components register themselves from static initialisers that an archive would drop.
# Object files reach only direct consumers, so every binary lists each layer it uses.
# A folder declared as its own library earlier is left out of an enclosing folder's library,
# so a small part (the game's content) can be linked without the rest.
function(sc_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  get_property(declared GLOBAL PROPERTY SC_LIBRARY_DIRS)
  foreach(inner ${declared})
    string(FIND "${inner}/" "${dir}/" at)
    if(at EQUAL 0 AND NOT inner STREQUAL dir)
      sc_drop_under(sources "${CMAKE_SOURCE_DIR}/${inner}/")
      sc_drop_under(headers "${CMAKE_SOURCE_DIR}/${inner}/")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SC_LIBRARY_DIRS ${dir})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} OBJECT ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SC_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SC_LIBRARIES ${name})
endfunction()

# Links the given layers' objects into target (every layer it uses must be named).
function(sc_link_whole target)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# sc_test(NAME DIR LIBS...): one GoogleTest binary of every .cpp under tests/DIR, run by CTest.
function(sc_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SC_WARNINGS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock test_support)
  sc_link_whole(${name} ${ARGN})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "SC_SOURCE_DIR=${CMAKE_SOURCE_DIR};SC_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
