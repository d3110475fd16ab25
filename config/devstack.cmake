# SPDX-License-Identifier: GPL-3.0-or-later
# Build-time configuration for the local development stack (README): every address points at a
# server on loopback and every identifier belongs to the Firebase emulator's demo project.
# A release build passes its own file with -DMIRLO_CONFIG_FILE=...; production values are never
# committed.

# Firebase project registration (web platform). Forms as Firebase issues them; the emulator
# accepts any API key.
set(MIRLO_FIREBASE_API_KEY             "demo-api-key-00000000000000000000000000")
set(MIRLO_FIREBASE_APP_ID              "1:000000000000:web:0000000000000000000000")
set(MIRLO_FIREBASE_MESSAGING_SENDER_ID "000000000000")
set(MIRLO_FIREBASE_PROJECT_ID          "demo-mirlos")
set(MIRLO_FIREBASE_AUTH_DOMAIN         "demo-mirlos.firebaseapp.com")
set(MIRLO_FIREBASE_STORAGE_BUCKET      "demo-mirlos.appspot.com")

# Identity platform REST endpoints (Identity Toolkit v1 and the secure token service): the
# provider facade, which adds the redirect sign-in for Microsoft, LINE and Kakao and passes
# everything else to the auth emulator.
set(MIRLO_IDENTITY_TOOLKIT_URL "http://127.0.0.1:9199/identitytoolkit.googleapis.com/v1")
set(MIRLO_SECURE_TOKEN_URL     "http://127.0.0.1:9199/securetoken.googleapis.com/v1")

# Desktop (installed application) OAuth client for Google sign-in, and Google's endpoints.
set(MIRLO_GOOGLE_CLIENT_ID     "000000000000-00000000000000000000000000000000.apps.googleusercontent.com")
set(MIRLO_GOOGLE_CLIENT_SECRET "")
set(MIRLO_GOOGLE_AUTH_URL      "http://127.0.0.1:9400/auth")
set(MIRLO_GOOGLE_TOKEN_URL     "http://127.0.0.1:9400/token")

# Record service and points service.
set(MIRLO_RECORD_SERVICE_URL "http://127.0.0.1:8080")
set(MIRLO_POINTS_SERVICE_URL "http://127.0.0.1:8081")

# External addresses opened in the system browser.
set(MIRLO_DOCUMENTATION_SITE_URL "https://mirlo.example.org/docs/")
set(MIRLO_TERMS_DOCUMENT_URL     "https://mirlo.example.org/docs/terms-of-use.pdf")
set(MIRLO_INQUIRY_FORM_URL       "https://mirlo.example.org/inquiry")
set(MIRLO_DONATION_PAGE_URL      "https://ko-fi.com/mirlo")
