// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory of the results and frames the package makes: numpy's own
// allocation, without the transparent huge pages numpy asks for.
//
// numpy advises huge pages for every array of 4 MB or more. On a virtual
// machine whose host takes back the memory its guest frees (free page
// reporting, as a balloon device does it), each free 2 MB block goes back to
// the host within seconds, and a huge page is such a block: its first write
// waits for the host to supply all of it again. Ordinary pages come from the
// smaller free blocks, which stay with the guest. A million-row frame
// (152 MB) measured here: 0.2 to 0.9 s of system time on huge pages when the
// memory had been free for a few seconds, 0.1 to 0.15 s on ordinary pages
// whatever its history. The arrays are the same in every other respect, and
// numpy frees them through this allocator whenever that happens.
#include <pybind11/pybind11.h>

namespace aerimon::python {

// Binds aerimon._core.ordinary_pages(): a context manager under which the
// arrays numpy makes (the computed columns, and the copies pandas makes for
// a new frame) are put on ordinary pages. It holds for the calling
// thread's context only.
void BindOrdinaryPages(pybind11::module_& module);

}  // namespace aerimon::python
