int missing() { return 0; }
