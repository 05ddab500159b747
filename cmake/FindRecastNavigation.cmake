# Debian's librecast-dev ships no CMake or pkg-config files: make imported
# targets over its headers and libraries.
find_path(RecastNavigation_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
foreach(_lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RecastNavigation_${_lib}_LIBRARY ${_lib})
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY
                RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)

if(RecastNavigation_FOUND)
  foreach(_lib Recast Detour DetourCrowd DetourTileCache)
    if(RecastNavigation_${_lib}_LIBRARY AND NOT TARGET RecastNavigation::${_lib})
      add_library(RecastNavigation::${_lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${_lib} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${_lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::Detour APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Recast)
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
