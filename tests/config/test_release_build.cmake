# SPDX-License-Identifier: GPL-3.0-or-later
# The release preset configures and builds with a configuration file of production's shape (every
# value set, every address https://), and the program it stages says it is a release.
#   cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<dir> -P test_release_build.cmake
# The build folder is kept between runs, and the build goes through the compiler cache as a unity
# build: what this proves is that the preset builds, not its compile time.
cmake_minimum_required(VERSION 3.25)

set(config "${WORK_DIR}/production.cmake")
file(WRITE "${config}" [=[
set(MIRLO_FIREBASE_API_KEY             "AIzaSyExampleExampleExampleExampleExam")
set(MIRLO_FIREBASE_APP_ID              "1:123456789012:web:0123456789abcdef012345")
set(MIRLO_FIREBASE_MESSAGING_SENDER_ID "123456789012")
set(MIRLO_FIREBASE_PROJECT_ID          "mirlo-example")
set(MIRLO_FIREBASE_AUTH_DOMAIN         "mirlo-example.firebaseapp.com")
set(MIRLO_FIREBASE_STORAGE_BUCKET      "mirlo-example.appspot.com")
set(MIRLO_IDENTITY_TOOLKIT_URL "https://identitytoolkit.googleapis.com/v1")
set(MIRLO_SECURE_TOKEN_URL     "https://securetoken.googleapis.com/v1")
set(MIRLO_GOOGLE_CLIENT_ID     "123456789012-0123456789abcdefghijklmnopqrstuv.apps.googleusercontent.com")
set(MIRLO_GOOGLE_CLIENT_SECRET "example-client-secret")
set(MIRLO_GOOGLE_AUTH_URL      "https://accounts.google.com/o/oauth2/v2/auth")
set(MIRLO_GOOGLE_TOKEN_URL     "https://oauth2.googleapis.com/token")
set(MIRLO_RECORD_SERVICE_URL "https://records.mirlo.example.org")
set(MIRLO_POINTS_SERVICE_URL "https://points.mirlo.example.org")
set(MIRLO_DOCUMENTATION_SITE_URL "https://mirlo.example.org/docs/")
set(MIRLO_TERMS_DOCUMENT_URL     "https://mirlo.example.org/docs/terms-of-use.pdf")
set(MIRLO_INQUIRY_FORM_URL       "https://mirlo.example.org/inquiry")
set(MIRLO_DONATION_PAGE_URL      "https://ko-fi.com/mirlo")
]=])

function(run step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the release build failed to ${step} (${code})")
  endif()
endfunction()

set(build "${WORK_DIR}/build")
run(configure ${CMAKE_COMMAND} --preset release -B "${build}" -DMIRLO_CONFIG_FILE=${config}
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run(build ${CMAKE_COMMAND} --build "${build}")

execute_process(COMMAND "${build}/stage/mirlo" --version
                OUTPUT_VARIABLE version RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT version MATCHES "^mirlo [0-9.]+ \\(release configuration\\)\n")
  message(FATAL_ERROR "mirlo --version of the release build answered (${code}): ${version}")
endif()
message(STATUS "${version}")
