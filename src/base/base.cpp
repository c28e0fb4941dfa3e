// Placeholder unit so the library is never empty; the classes of this folder bring their own.
namespace kyv::base_anchor { int anchor = 0; }
