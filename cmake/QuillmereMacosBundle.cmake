# Quillmere.app: the Info.plist (menu-bar only, no Dock icon), the icon made
# from resources/AppIcon.svg at build time, and an ad-hoc signature, without
# which the accessibility grant does not stick to the application.
function(quillmere_macos_bundle target)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(ICONUTIL iconutil REQUIRED)
  find_program(CODESIGN codesign REQUIRED)

  set(svg ${PROJECT_SOURCE_DIR}/resources/AppIcon.svg)
  set(iconset ${CMAKE_CURRENT_BINARY_DIR}/AppIcon.iconset)
  set(icns ${CMAKE_CURRENT_BINARY_DIR}/AppIcon.icns)
  set(renders)
  foreach(size 16 32 128 256 512)
    math(EXPR double "${size} * 2")
    list(APPEND renders
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${iconset}/icon_${size}x${size}.png ${svg}
      COMMAND ${RSVG_CONVERT} -w ${double} -h ${double} -o ${iconset}/icon_${size}x${size}@2x.png ${svg})
  endforeach()
  add_custom_command(
    OUTPUT ${icns}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${iconset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${iconset}
    ${renders}
    COMMAND ${ICONUTIL} --convert icns --output ${icns} ${iconset}
    DEPENDS ${svg}
    COMMENT "Making AppIcon.icns"
    VERBATIM)
  target_sources(${target} PRIVATE ${icns})
  set_source_files_properties(${icns} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)

  set_target_properties(${target} PROPERTIES
    MACOSX_BUNDLE ON
    OUTPUT_NAME Quillmere
    MACOSX_BUNDLE_INFO_PLIST ${PROJECT_SOURCE_DIR}/cmake/QuillmereInfo.plist.in
    MACOSX_BUNDLE_GUI_IDENTIFIER com.quillmere.Quillmere
    MACOSX_BUNDLE_BUNDLE_NAME Quillmere
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
    MACOSX_BUNDLE_ICON_FILE AppIcon)

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CODESIGN} --force --deep --sign - $<TARGET_BUNDLE_DIR:${target}>
    COMMENT "Signing Quillmere.app ad hoc"
    VERBATIM)
endfunction()
