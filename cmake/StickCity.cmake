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

# sc_test(NAME DIR LIBS... [SHARES DIR...]): one GoogleTest binary of tests/DIR, run by CTest. The
# folder's *Test.cpp files hold its tests; its other sources are its support, an object library
# DIR_test_support that another folder's binary may use too by naming DIR after SHARES. A folder
# without tests is a mistake in the build description, not something to skip.
function(sc_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SHARES")
  set(libs ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "Test\\.cpp$")
  set(support ${sources})
  list(FILTER support EXCLUDE REGEX "Test\\.cpp$")
  if(NOT tests)
    message(FATAL_ERROR "Test target ${name}: tests/${dir} holds no *Test.cpp file. "
                        "Add its tests there or drop the target from tests/CMakeLists.txt.")
  endif()
  if(support)
    add_library(${dir}_test_support OBJECT ${support})
    target_include_directories(${dir}_test_support PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${dir}_test_support PRIVATE ${SC_WARNINGS})
    target_link_libraries(${dir}_test_support PUBLIC GTest::gtest GTest::gmock test_support ${libs})
  endif()
  add_executable(${name} ${tests} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SC_WARNINGS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock test_support)
  if(support)
    target_link_libraries(${name} PRIVATE ${dir}_test_support)
  endif()
  foreach(shared ${arg_SHARES})
    if(NOT TARGET ${shared}_test_support)
      message(FATAL_ERROR "Test target ${name} shares tests/${shared}, which has no support sources "
                          "or is declared later in tests/CMakeLists.txt.")
    endif()
    target_link_libraries(${name} PRIVATE ${shared}_test_support)
  endforeach()
  sc_link_whole(${name} ${libs})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(environment SC_SOURCE_DIR=${CMAKE_SOURCE_DIR} SC_BINARY_DIR=${CMAKE_BINARY_DIR} ${SC_SANITIZER_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${environment}")
endfunction()
