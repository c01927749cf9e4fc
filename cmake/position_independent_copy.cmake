# A copy of a library and of every library of the project it links, built
# as position-independent code, for a shared object such as the Python
# module. The programs keep linking the originals, whose code stays as the
# compiler makes it for a program: -fPIC would make every call to a global
# function one that a shared object may interpose, and so one the compiler
# may not inline.
#
# zifra_position_independent_copy(TARGET) makes TARGET_pic; a library that
# links TARGET links TARGET_pic instead, the same for each library below.

# A link item with each library of the project in it swapped for its copy,
# the copies made as needed.
function(zifra_pic_item item out)
  set(name "${item}")
  set(wrap_head "")
  set(wrap_tail "")
  if(item MATCHES "^\\$<(LINK_ONLY|BUILD_INTERFACE):(.+)>$")
    set(wrap_head "$<${CMAKE_MATCH_1}:")
    set(wrap_tail ">")
    set(name "${CMAKE_MATCH_2}")
  endif()
  if(TARGET "${name}")
    get_target_property(aliased "${name}" ALIASED_TARGET)
    if(aliased)
      set(name "${aliased}")
    endif()
    get_target_property(imported "${name}" IMPORTED)
    if(NOT imported)
      zifra_position_independent_copy("${name}")
      set(${out} "${wrap_head}${name}_pic${wrap_tail}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "${item}" PARENT_SCOPE)
endfunction()

# Gives TARGET_pic each of the properties that TARGET has.
function(zifra_pic_copy_properties target)
  foreach(property IN LISTS ARGN)
    get_target_property(value "${target}" ${property})
    if(value)
      set_property(TARGET "${target}_pic" PROPERTY ${property} "${value}")
    endif()
  endforeach()
endfunction()

# Gives TARGET_pic TARGET's list of libraries in property, each library of
# the project in it swapped for its copy.
function(zifra_pic_copy_links target property)
  get_target_property(links "${target}" ${property})
  if(NOT links)
    set(links "")
  endif()
  set(copied "")
  foreach(item IN LISTS links)
    zifra_pic_item("${item}" item)
    list(APPEND copied "${item}")
  endforeach()
  set_property(TARGET "${target}_pic" PROPERTY ${property} "${copied}")
endfunction()

function(zifra_position_independent_copy target)
  if(TARGET "${target}_pic")
    return()
  endif()
  get_target_property(kind "${target}" TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    add_library("${target}_pic" INTERFACE)
  else()
    get_target_property(sources "${target}" SOURCES)
    get_target_property(source_dir "${target}" SOURCE_DIR)
    set(absolute_sources "")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
      list(APPEND absolute_sources "${source}")
    endforeach()
    add_library("${target}_pic" STATIC ${absolute_sources})
    set_target_properties("${target}_pic" PROPERTIES POSITION_INDEPENDENT_CODE ON)
    zifra_pic_copy_properties("${target}" INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES)
    zifra_pic_copy_links("${target}" LINK_LIBRARIES)
  endif()
  zifra_pic_copy_properties("${target}" INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
    INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES)
  zifra_pic_copy_links("${target}" INTERFACE_LINK_LIBRARIES)
endfunction()
