#pragma once

// The languages the server writes its texts for people in. French is the default.
enum class Language { french, english };
