# Writes the desktop entry and the AppStream metainfo from their templates,
# with the MIME types that the program's own image-format registry declares
# (bordalys-cli formats --mime), so that a new kind is added in one place.
#
# cmake -DCLI=... -DSOURCE_DIR=... -DDESKTOP_OUT=... -DMETAINFO_OUT=...
#       -DBORDALYS_APP_ID=... -DPROJECT_VERSION=... -DBORDALYS_RELEASE_DATE=... -P write_desktop_files.cmake

execute_process(COMMAND "${CLI}" formats --mime
  OUTPUT_VARIABLE mime_output
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bordalys-cli formats --mime failed (${status}): ${errors}")
endif()
string(STRIP "${mime_output}" mime_output)
string(REPLACE "\n" ";" mime_types "${mime_output}")
list(LENGTH mime_types count)
if(count EQUAL 0)
  message(FATAL_ERROR "bordalys-cli formats --mime printed no MIME type")
endif()

# The desktop entry ends its list with a ";"; the metainfo names each type.
set(BORDALYS_MIME_TYPES "")
set(mediatypes)
foreach(type ${mime_types})
  string(APPEND BORDALYS_MIME_TYPES "${type};")
  list(APPEND mediatypes "<mediatype>${type}</mediatype>")
endforeach()
list(JOIN mediatypes "\n    " BORDALYS_MEDIATYPES)

configure_file("${SOURCE_DIR}/bordalys.desktop.in" "${DESKTOP_OUT}" @ONLY)
configure_file("${SOURCE_DIR}/bordalys.metainfo.xml.in" "${METAINFO_OUT}" @ONLY)
