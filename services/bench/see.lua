-- GET /user/records/see/ for one user, authenticated by the token in MIRLO_BENCH_TOKEN.
dofile(os.getenv("MIRLO_BENCH_DIR") .. "/report.lua")
wrk.headers["firebase-id-token"] = os.getenv("MIRLO_BENCH_TOKEN")
