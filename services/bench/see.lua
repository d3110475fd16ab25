-- SPDX-License-Identifier: GPL-3.0-or-later
-- GET /user/records/see/ for the users of the tokens in MIRLO_BENCH_TOKEN, in turn.
dofile(os.getenv("MIRLO_BENCH_DIR") .. "/report.lua")
dofile(os.getenv("MIRLO_BENCH_DIR") .. "/tokens.lua")
