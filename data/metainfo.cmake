# Makes the AppStream metainfo from its template:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DAPP_ID=... -DVERSION=... [-DSCREENSHOT_BASE_URL=...] -P metainfo.cmake
# AppStream takes screenshots only as web addresses. With the address where
# docs/main-dialog.png and docs/product-info.png are published, the metainfo
# lists them; without one it lists no screenshots.
foreach(var TEMPLATE OUTPUT APP_ID VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "metainfo.cmake needs -D${var}=...")
  endif()
endforeach()

set(SCREENSHOTS "")
if(SCREENSHOT_BASE_URL)
  if(NOT SCREENSHOT_BASE_URL MATCHES "^https://")
    message(FATAL_ERROR "SCREENSHOT_BASE_URL must be an https address: ${SCREENSHOT_BASE_URL}")
  endif()
  string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_BASE_URL}")
  string(APPEND base "/")
  string(CONCAT SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The main dialog: a name and its two numbers</caption>\n"
    "      <image type=\"source\">${base}main-dialog.png</image>\n"
    "    </screenshot>\n"
    "    <screenshot>\n"
    "      <caption>The product information, reached from the system menu</caption>\n"
    "      <image type=\"source\">${base}product-info.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
