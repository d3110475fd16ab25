// SPDX-License-Identifier: GPL-3.0-or-later
int named() { return 0; }
