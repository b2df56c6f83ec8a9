# The layer table: for each folder, the folders its sources may include besides itself. The
# build checks every layer library's link list against it (tarvik_check_layer_links), and
# tests/LayerTest.cpp reads this same file to check every include. One row per line, in the form
#   tarvik_layer_row(<folder> <folder it may include>...)
# "tools/*" stands for each tools/<name>. The README's table is the readable form of these rows.

# Rows are kept as global properties, one per folder.
function(tarvik_layer_row folder)
  string(MAKE_C_IDENTIFIER "${folder}" key)
  set_property(GLOBAL PROPERTY TARVIK_LAYER_ROW_${key} ${folder} ${ARGN})
endfunction()

# Says which folder's layer a library is, so that its links are checked.
function(tarvik_layer_of target folder)
  set_target_properties(${target} PROPERTIES TARVIK_LAYER "${folder}")
  set_property(GLOBAL APPEND PROPERTY TARVIK_LAYER_TARGETS ${target})
endfunction()

# Fails the configuration when a layer library links the library of a folder its row does not
# allow (a link to anything that is not a layer library, such as Qt, is not the table's concern).
function(tarvik_check_layer_links)
  get_property(targets GLOBAL PROPERTY TARVIK_LAYER_TARGETS)
  foreach(target ${targets})
    get_target_property(folder ${target} TARVIK_LAYER)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    get_property(allowed GLOBAL PROPERTY TARVIK_LAYER_ROW_${key})
    if(NOT allowed)
      message(FATAL_ERROR "${target}: folder ${folder} has no row in cmake/Layers.cmake")
    endif()
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${target} LINK_LIBRARIES)
      list(APPEND links ${own})
    endif()
    foreach(link ${links})
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(linked ${link} TARVIK_LAYER)
      if(linked)
        list(FIND allowed "${linked}" at)
        if(at LESS 0)
          message(FATAL_ERROR "${target} (${folder}) links ${link} (${linked}), which the layer "
                              "table in cmake/Layers.cmake does not allow")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

tarvik_layer_row(platform)
tarvik_layer_row(grid platform)
tarvik_layer_row(config grid platform)
tarvik_layer_row(host config grid platform)
tarvik_layer_row(boxes host config grid platform)
tarvik_layer_row(screen boxes host config grid platform)
tarvik_layer_row(program screen boxes host config grid platform)
tarvik_layer_row(commands program screen boxes host config grid platform)
tarvik_layer_row(tree program screen boxes host config grid platform)
tarvik_layer_row(viewer program screen boxes host config grid platform)
tarvik_layer_row(archive program screen boxes host config grid platform)
tarvik_layer_row(startup commands tree viewer archive program screen boxes host config grid platform)
tarvik_layer_row(frontend/qt startup commands tree viewer archive program screen boxes host config grid platform)
tarvik_layer_row(frontend/tty startup commands tree viewer archive program screen boxes host config grid platform)
tarvik_layer_row(archivers platform)
tarvik_layer_row(settings_dialog config platform)
tarvik_layer_row(tools/* config platform)
tarvik_layer_row(docs frontend/qt frontend/tty startup commands tree viewer archive program screen boxes host config grid platform archivers settings_dialog tools/*)
