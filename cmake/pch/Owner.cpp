// The unit that owns the precompiled headers (cmake/Precompiled.cmake); it holds no code.
