# libmpg123's ports/cmake build calls check_type_size without including the module that defines it.
include(CheckTypeSize)
