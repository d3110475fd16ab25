-- SPDX-License-Identifier: GPL-3.0-or-later
-- POST /user/records/add_m/ with the application's add body; every acknowledged record ID is
-- written to MIRLO_BENCH_ACKED so that the script can check that each one was stored.
dofile(os.getenv("MIRLO_BENCH_DIR") .. "/report.lua")
dofile(os.getenv("MIRLO_BENCH_DIR") .. "/tokens.lua")
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json; charset=utf-8"

local rows = { '["0","31","5"]', '["1","05","57"]', '["1","40","12"]', '["2","14","90"]' }
for i = #rows + 1, 30 do rows[i] = '["","",""]' end
wrk.body = '{"date":"2026/05/17","distance":"200m","lapTime":[' .. table.concat(rows, ",") ..
  '],"style":"01","type":"02"}'

local threads = {}
function setup(thread) table.insert(threads, thread) end

acked = {}
function response(status, headers, body)
  if status == 200 then
    local id = body:match('"id":"([^"]+)"')
    if id then acked[#acked + 1] = id end
  end
end

function report_extra()
  local out = assert(io.open(os.getenv("MIRLO_BENCH_ACKED"), "w"))
  for _, thread in ipairs(threads) do
    for _, id in ipairs(thread:get("acked")) do out:write(id, "\n") end
  end
  out:close()
end
