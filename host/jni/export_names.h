// The exported name of a native method of a host class: Java_<package>_<Class>_<method>, the
// package already mangled by the build (TUMBLEROOT_JNI_PREFIX, "Java_org_tumbleroot_app_" for
// org/tumbleroot/app; an underscore in the package is written _1). Class and method names here
// hold no underscore, so they need no mangling.
#pragma once

#ifndef TUMBLEROOT_JNI_PREFIX
#error "TUMBLEROOT_JNI_PREFIX comes from host/jni/CMakeLists.txt (the mangled TUMBLEROOT_HOST_PACKAGE)"
#endif

#define TUMBLEROOT_JNI_PASTE_(a, b) a##b
#define TUMBLEROOT_JNI_PASTE(a, b) TUMBLEROOT_JNI_PASTE_(a, b)
#define TUMBLEROOT_JNI_EXPORT(Class, method) TUMBLEROOT_JNI_PASTE(TUMBLEROOT_JNI_PREFIX, Class##_##method)
