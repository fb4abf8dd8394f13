// my template
#include swatcher
object { MySample texture { Texture } }
