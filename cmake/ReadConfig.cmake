# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a build-time configuration file and checks it: it must set every MIRLO_* value, and
# every address the application itself speaks to (the identity platform, Google's
# authorization and token endpoints, the record and points services) must be https://, or
# http:// on a loopback address (127.x.x.x or [::1]): no build speaks plain HTTP over a network.
# Works in script mode too, which is how its test runs it.

set(MIRLO_CONFIG_KEYS
  FIREBASE_API_KEY FIREBASE_APP_ID FIREBASE_MESSAGING_SENDER_ID FIREBASE_PROJECT_ID
  FIREBASE_AUTH_DOMAIN FIREBASE_STORAGE_BUCKET IDENTITY_TOOLKIT_URL SECURE_TOKEN_URL
  GOOGLE_CLIENT_ID GOOGLE_CLIENT_SECRET GOOGLE_AUTH_URL GOOGLE_TOKEN_URL
  RECORD_SERVICE_URL POINTS_SERVICE_URL
  DOCUMENTATION_SITE_URL TERMS_DOCUMENT_URL INQUIRY_FORM_URL DONATION_PAGE_URL)

set(MIRLO_CONFIG_SPOKEN_ADDRESS_KEYS
  IDENTITY_TOOLKIT_URL SECURE_TOKEN_URL GOOGLE_AUTH_URL GOOGLE_TOKEN_URL
  RECORD_SERVICE_URL POINTS_SERVICE_URL)

function(mirlo_check_config file)
  foreach(key IN LISTS MIRLO_CONFIG_KEYS)
    if(NOT DEFINED MIRLO_${key})
      message(FATAL_ERROR "${file} does not set MIRLO_${key}")
    endif()
  endforeach()
  foreach(key IN LISTS MIRLO_CONFIG_SPOKEN_ADDRESS_KEYS)
    string(TOLOWER "${MIRLO_${key}}" address)
    if(NOT address MATCHES "^https://" AND NOT address MATCHES
       "^http://(127\\.[0-9]+\\.[0-9]+\\.[0-9]+|\\[::1\\])(:[0-9]+)?(/.*)?$")
      message(FATAL_ERROR "${file} sets MIRLO_${key} to \"${MIRLO_${key}}\": the application "
                          "would speak plain HTTP over the network. Use https:// (http:// only "
                          "on a loopback address, 127.x.x.x or [::1]).")
    endif()
  endforeach()
endfunction()

macro(mirlo_read_config file)
  include(${file})
  mirlo_check_config(${file})
endmacro()
