// Keeps a library target valid while its rooms are still empty.
