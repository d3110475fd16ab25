#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds a handful of realistic swims for the signed-in development user, through the record
# service's own add endpoint with that user's ID token, so that a newcomer has something to look
# at (pull the list down in the application to see them). Needs the development stack
# (scripts/run.sh, or scripts/devstack.sh start) and somebody signed in to the application.
#
#   scripts/seed-swims.sh
#
# The user is the one of the identity platform's emulator who signed in last; their ID token
# comes from the emulator signing them in again with their own provider identity (the emulator
# takes unsigned provider tokens).
set -euo pipefail
emulator=${MIRLO_AUTH_EMULATOR_URL:-http://127.0.0.1:9099}
records=${MIRLO_RECORD_SERVICE_URL:-http://127.0.0.1:8080}
project=demo-mirlos
api_key=$(sed -n 's/^set(MIRLO_FIREBASE_API_KEY *"\(.*\)")/\1/p' "$(dirname "$0")/../config/devstack.cmake")

accounts=$(curl -sS -X POST -H 'Authorization: Bearer owner' -H 'Content-Type: application/json' \
  --data '{}' "$emulator/identitytoolkit.googleapis.com/v1/projects/$project/accounts:query") || {
  echo "seed-swims: the identity platform's emulator does not answer at $emulator; start the development stack" >&2
  exit 1
}

# The request that signs the last signed-in user in again, as JSON.
sign_in=$(python3 - "$accounts" <<'PY'
import json, sys, urllib.parse
users = json.loads(sys.argv[1]).get("userInfo", [])
users = [u for u in users if u.get("providerUserInfo")]
if not users:
    sys.exit("seed-swims: nobody has signed in yet; sign in to the application first")
user = max(users, key=lambda u: int(u.get("lastLoginAt", "0")))
provider = user["providerUserInfo"][0]
claims = {"sub": provider["rawId"], "email": user.get("email", provider.get("email", "")), "email_verified": True}
post_body = urllib.parse.urlencode({"id_token": json.dumps(claims), "providerId": provider["providerId"]})
print(json.dumps({"requestUri": "http://localhost", "postBody": post_body, "returnSecureToken": True,
                  "returnIdpCredential": True}))
PY
)
token=$(curl -sS -X POST -H 'Content-Type: application/json' --data "$sign_in" \
  "$emulator/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp?key=$api_key" |
  python3 -c 'import json, sys; print(json.load(sys.stdin).get("idToken", ""))')
if [[ -z $token ]]; then
  echo "seed-swims: the emulator gave no ID token for the signed-in user" >&2
  exit 1
fi

# add_body DATE DISTANCE STYLE TYPE LAP... where each LAP is minutes:seconds:hundredths at 50 m.
add_body() {
  python3 - "$@" <<'PY'
import json, sys
date, distance, style, kind, *laps = sys.argv[1:]
grid = [lap.split(":") for lap in laps] + [["", "", ""]] * (30 - len(laps))
print(json.dumps({"date": date, "distance": distance, "lapTime": grid, "style": style, "type": kind}))
PY
}

add() {
  local answer
  answer=$(curl -sS -o /dev/null -w '%{http_code}' -X POST -H 'Content-Type: application/json; charset=utf-8' \
    -H "firebase-id-token: $token" --data "$(add_body "$@")" "$records/user/records/add_m/")
  if [[ $answer != 200 ]]; then
    echo "seed-swims: the record service refused the swim of $1 (status $answer)" >&2
    exit 1
  fi
  echo "added: $1 $2"
}

curl -sS -o /dev/null -H 'Content-Type: application/json' -H "firebase-id-token: $token" "$records/user/records/new/"
# Races (type 02), practices (01) and one other swim (03); styles 01 free, 02 back, 03 fly,
# 04 breast, 05 medley.
add 2023/09/05 100m 01 02 0:31:05 1:05:57
add 2023/10/01 200m 03 02 0:29:80 1:03:42 1:38:90 2:15:33
add 2022/12/31 50m 04 02 0:33:12
add 2023/10/03 400m 05 01 0:32:10 1:10:05 1:48:93 2:27:40 3:09:88 3:52:10 4:27:75 5:02:64
add 2023/09/28 100m 02 01 0:34:90 1:12:41
add 2023/07/22 800m 01 03 0:32:40 1:07:91 1:43:70 2:19:52 2:55:60 3:31:45 4:07:38 4:43:20 \
  5:19:11 5:55:03 6:30:90 7:06:77 7:42:60 8:18:44 8:54:20 9:28:02
echo "seed-swims: done; pull the personal list down to see them"
