/* A declaration with an untyped handle, for the generator test void_param.list. */
TKD_API void tkd_runAll(void* queue) TKD_NOEXCEPT;
