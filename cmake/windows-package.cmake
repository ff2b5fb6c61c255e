# What the Windows programs read beside their folder, copied from the host build that made it,
# and the zip a Windows player unpacks: the four programs, that data and a short readme.
set(kit_data_folders data history help pictures)
foreach(folder ${kit_data_folders})
  if(NOT EXISTS "${KIT_HOST_DATA}/${folder}")
    message(FATAL_ERROR "${KIT_HOST_DATA}/${folder} is missing: build the host first (make build)")
  endif()
endforeach()
add_custom_target(windows_data ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KIT_HOST_DATA}/data ${CMAKE_BINARY_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KIT_HOST_DATA}/history ${CMAKE_BINARY_DIR}/history
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KIT_HOST_DATA}/help ${CMAKE_BINARY_DIR}/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KIT_HOST_DATA}/pictures ${CMAKE_BINARY_DIR}/pictures
  COMMENT "Copying the data made by the host build")
# The targets that make the data in the host build stand for the copy here.
foreach(made bundled_fonts bundled_pictures bundled_guides language_database)
  add_custom_target(${made} DEPENDS windows_data)
endforeach()

set(kit_programs plateshop hollinify leaguediff exepatcher)
set(kit_package_root ${CMAKE_BINARY_DIR}/package/matchgrid-kit)
set(kit_package ${CMAKE_BINARY_DIR}/matchgrid-kit-windows.zip)
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kit_package_root}/bin
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:plateshop> $<TARGET_FILE:hollinify>
          $<TARGET_FILE:leaguediff> $<TARGET_FILE:exepatcher> ${kit_package_root}/bin
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/data ${kit_package_root}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/history ${kit_package_root}/history
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/help ${kit_package_root}/help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/pictures ${kit_package_root}/pictures
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/README-windows.txt
          ${kit_package_root}/README.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
          ${CMAKE_COMMAND} -E tar cf ${kit_package} --format=zip matchgrid-kit
  DEPENDS ${kit_programs} windows_data
  COMMENT "Packing ${kit_package}")
