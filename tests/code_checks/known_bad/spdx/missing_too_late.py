#!/usr/bin/env python3
"""A docstring first."""


# SPDX-License-Identifier: GPL-3.0-or-later
