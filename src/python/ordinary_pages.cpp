// SPDX-License-Identifier: GPL-3.0-or-later
#include "python/ordinary_pages.h"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace py = pybind11;

namespace aerimon::python {
namespace {

// The size from which numpy advises huge pages.
constexpr std::size_t kAdvisedFrom = std::size_t{4} << 20;

// Asks for ordinary pages over the whole pages of a block about to be
// written. Only advice: where the kernel refuses it the block is as numpy's
// own allocation would have made it.
void AdviseOrdinaryPages(void* block, std::size_t size) {
  if (block == nullptr || size < kAdvisedFrom) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + size) & ~(page - 1);
  if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_NOHUGEPAGE);
}

void* Allocate(void*, std::size_t size) {
  void* block = std::malloc(size);
  AdviseOrdinaryPages(block, size);
  return block;
}

void* AllocateZeroed(void*, std::size_t count, std::size_t each) {
  // calloc leaves a block it maps afresh untouched (the kernel's pages are
  // zero already), so the advice still comes before the first write there.
  void* block = std::calloc(count, each);
  std::size_t size = 0;
  if (!__builtin_mul_overflow(count, each, &size)) AdviseOrdinaryPages(block, size);
  return block;
}

void* Reallocate(void*, void* block, std::size_t size) {
  void* moved = std::realloc(block, size);
  AdviseOrdinaryPages(moved, size);
  return moved;
}

void Free(void*, void* block, std::size_t) { std::free(block); }

// Every array made under it keeps a reference to the handler and is freed
// through it: the handler lives as long as the process.
PyDataMem_Handler handler = {
    "aerimon_ordinary_pages", 1, {nullptr, Allocate, AllocateZeroed, Reallocate, Free}};

// The context manager: the handler for numpy's allocations from __enter__
// to __exit__, the one before it again afterwards.
class OrdinaryPages {
 public:
  void Enter() {
    // Made once and never released, as the handler it names.
    static PyObject* const capsule = PyCapsule_New(&handler, "mem_handler", nullptr);
    if (capsule == nullptr) throw py::error_already_set();
    PyObject* before = PyDataMem_SetHandler(capsule);
    if (before == nullptr) throw py::error_already_set();
    before_ = py::reinterpret_steal<py::object>(before);
  }
  void Exit() {
    if (!before_) return;
    PyObject* ours = PyDataMem_SetHandler(before_.ptr());
    if (ours == nullptr) throw py::error_already_set();
    Py_DECREF(ours);
    before_ = py::object();
  }

 private:
  py::object before_;
};

}  // namespace

void BindOrdinaryPages(py::module_& module) {
  if (_import_array() < 0) throw py::error_already_set();
  py::class_<OrdinaryPages>(
      module, "ordinary_pages",
      "numpy's arrays made on ordinary pages, not on huge pages, within a with block")
      .def(py::init<>())
      .def("__enter__", [](OrdinaryPages& pages) {
        pages.Enter();
        return py::none();
      })
      .def("__exit__", [](OrdinaryPages& pages, const py::args&) {
        pages.Exit();
        return false;
      });
}

}  // namespace aerimon::python
