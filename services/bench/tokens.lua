-- SPDX-License-Identifier: GPL-3.0-or-later
-- Sends each request with the next of the tokens in MIRLO_BENCH_TOKEN (one or more, separated
-- by spaces): several users spread the adds over as many rows, as real traffic does.
local tokens = {}
for token in os.getenv("MIRLO_BENCH_TOKEN"):gmatch("%S+") do tokens[#tokens + 1] = token end
local turn = 0
function request()
  turn = turn % #tokens + 1
  wrk.headers["firebase-id-token"] = tokens[turn]
  return wrk.format()
end
