# SPDX-License-Identifier: GPL-3.0-or-later
# The groups of the Windows host's test program; each is one CTest case, in the cross build and
# in the Linux build that drives it.
set(MIRLO_WINDOWS_HOST_TEST_GROUPS text theme window startup resources)
